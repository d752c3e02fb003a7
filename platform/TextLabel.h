#pragma once

#include "platform/Renderer.h"

#include <string>

// A line of text drawn at its object: the feedback label, score texts, label templates. The
// window face lays it out with the game's font; headless it is only the text and its looks.
namespace Platform {

// Stored as the integer.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextLabel final : public ComponentOf<TextLabel, Renderer> {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // The height of a line in world units.
    float Size() const { return size; }
    void SetSize(float value) { size = value; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value) { alignment = value; }

    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }

    // The renderer's keys, then "text", "color", "size", "alignment".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    std::string text;
    Color color = Color::White();
    float size = 0.5f;
    TextAlignment alignment = TextAlignment::Center;
};

} // namespace Platform
