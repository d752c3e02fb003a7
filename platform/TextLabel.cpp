/*
 * Holds a label's text and looks and lays them out on demand. The setters that affect the layout
 * mark it stale; Layout rebuilds it then, or when the rectangle or the metrics have changed, and
 * moves it into the object's space. FindLink tests against that cached layout, while
 * PreferredHeight builds a separate one and leaves the cache alone.
 */
#include "platform/TextLabel.h"

#include "platform/SceneObject.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void TextLabel::SetText(std::string value) {
    if (value == text)
        return;
    text = std::move(value);
    layoutValid = false;
}

void TextLabel::SetSize(float value) {
    size = value;
    layoutValid = false;
}

void TextLabel::SetAlignment(TextAlignment value) {
    alignment = value;
    layoutValid = false;
}

void TextLabel::SetRichText(bool value) {
    richText = value;
    layoutValid = false;
}

TextLayout::Options TextLabel::LayoutOptions(std::optional<float> wrapWidth) const {
    TextLayout::Options options;
    options.size = size;
    // Pieces are laid out in white and tinted later, so SetColor need not make the layout stale.
    options.color = Color::White();
    options.wrapWidth = wrapWidth;
    options.alignment = alignment;
    options.richText = richText;
    return options;
}

const TextLayout& TextLabel::Layout() const {
    std::optional<Rect> rect;
    if (auto object = Owner())
        if (auto uiRect = object->GetComponent<UIRect>())
            rect = uiRect->LocalRect();
    const ITextMetrics* metrics = &TextMetrics::Current();
    // The setters do not see a resized rectangle or newly installed metrics, so both are compared
    // on each call.
    if (layoutValid && rect == layoutRect && metrics == layoutMetrics)
        return layout;
    layout = TextLayout::Build(text, LayoutOptions(rect ? std::optional(rect->width) : std::nullopt), *metrics);
    if (rect) {
        // The layout's top is at 0, so it moves to the centre plus half its height: centre 2 and
        // height 1 put it between 2.5 and 1.5.
        layout.Offset(rect->xMin(), rect->center().y + layout.height / 2);
    } else {
        // Without a wrap width the layout is as wide as its widest line: at width 3 a centred one
        // starts at -1.5, a right-aligned one at -3.
        float left = alignment == TextAlignment::Left    ? 0
                     : alignment == TextAlignment::Right ? -layout.width
                                                         : -layout.width / 2;
        layout.Offset(left, layout.height / 2);
    }
    layoutValid = true;
    layoutRect = rect;
    layoutMetrics = metrics;
    return layout;
}

float TextLabel::PreferredHeight(float width) const {
    return TextLayout::Build(text, LayoutOptions(width)).height;
}

std::optional<std::string> TextLabel::FindLink(Vector2 world) const {
    auto object = Owner();
    if (!object)
        return std::nullopt;
    Vector3 local = object->InverseTransformPoint({world.x, world.y, 0});
    return Layout().LinkAt(local.x, local.y);
}

void TextLabel::Serialize(Kovrel::Serialization::Writer& writer) const {
    Renderer::Serialize(writer);
    writer.Write("text", text);
    writer.Write("color", color);
    writer.Write("size", size);
    writer.Write("alignment", alignment);
    writer.Write("richText", richText);
}

void TextLabel::Deserialize(Kovrel::Serialization::Reader& reader) {
    Renderer::Deserialize(reader);
    reader.Read("text", text);
    reader.Read("color", color);
    reader.Read("size", size);
    reader.Read("alignment", alignment);
    reader.Read("richText", richText);
    // The fields are read past the setters, so the layout is marked stale here.
    layoutValid = false;
}

} // namespace Platform
