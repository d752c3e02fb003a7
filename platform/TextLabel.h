#pragma once

#include "platform/Renderer.h"
#include "platform/TextLayout.h"

#include <optional>
#include <string>

// A text drawn at its object: the feedback label, score texts, label templates, every text of
// the UI. Its text is rich markup (RichTextTags) unless `richText` is off. On an object with a
// layout rectangle (UIRect) the text wraps to the rectangle's width and is centred in it
// vertically, aligned horizontally by its alignment; elsewhere it stands on the object's origin,
// centred vertically, starting, centred or ending there by its alignment. `size` is the height
// of a line in the object's own units (layout units under a UI root). The window face draws the
// pieces of Layout(); headless it is the text, its looks and its layout, so link hit tests run
// in tests too.
namespace Platform {

class TextLabel final : public ComponentOf<TextLabel, Renderer> {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string value);
    // The height of a line in the object's units.
    float Size() const { return size; }
    void SetSize(float value);
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value);
    bool RichText() const { return richText; }
    void SetRichText(bool value);

    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }

    // The pieces in the object's local space (their colours not yet multiplied by the label's).
    const TextLayout& Layout() const;
    // The height the text needs at a width (what a layout group asks of a text element).
    float PreferredHeight(float width) const;
    // The link under a world position; none where there is none.
    std::optional<std::string> FindLink(Vector2 world) const;

    // The renderer's keys, then "text", "color", "size", "alignment", "richText".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    TextLayout::Options LayoutOptions(std::optional<float> wrapWidth) const;

    std::string text;
    Color color = Color::White();
    float size = 0.5f;
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;

    // The last layout and what it was made for.
    mutable TextLayout layout;
    mutable bool layoutValid = false;
    mutable std::optional<Rect> layoutRect;
    mutable const ITextMetrics* layoutMetrics = nullptr;
};

} // namespace Platform
