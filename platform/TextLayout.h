#pragma once

#include "platform/Rect.h"
#include "utility/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lays out a text (rich markup or plain) into pieces: stretches of one style on one line, with
// the box each takes. Lines break at line breaks and, given a width, between words; a word wider
// than the width keeps a line to itself. Monospaced or spaced text becomes one piece per
// character, placed in its cell. The same layout serves the window's drawing and the headless
// link hit test, so what a test finds under a point is what the player sees there. Widths come
// from the installed text metrics: the window's font when it runs, a fixed advance headless.
namespace Platform {

// Stored as the integer.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Widths of text at a line height.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    // The advance of a text laid out in lines `size` high.
    virtual float Width(std::string_view text, float size) const = 0;
};

class TextMetrics {
public:
    // Headless: every character advances half its line height.
    class Fixed final : public ITextMetrics {
    public:
        float Width(std::string_view text, float size) const override;
    };

    static const ITextMetrics& Current();
    // Puts metrics in place (none: the fixed ones again). The window installs its font's.
    static void Install(std::shared_ptr<const ITextMetrics> metrics);
};

struct TextPiece {
    std::string text;
    // Where the piece stands, in the layout's space (x to the right, y up, the first line's top
    // at 0); a character of monospaced text is centred in its box.
    Rect box;
    float size = 0;
    Color color;
    std::string link;
    bool centeredInBox = false;
};

struct TextLayout {
    struct Options {
        float size = 1;
        Color color = Color::White();
        // Wrap lines at this width; none keeps every line whole.
        std::optional<float> wrapWidth;
        // Horizontal placement of each line inside the widest line (or the wrap width).
        TextAlignment alignment = TextAlignment::Center;
        // Read the markup; off shows the text as written.
        bool richText = true;
    };

    std::vector<TextPiece> pieces;
    // The block's width (the wrap width when given) and height; lines count even when empty.
    float width = 0;
    float height = 0;
    int lines = 0;

    static TextLayout Build(std::string_view text, const Options& options,
                            const ITextMetrics& metrics = TextMetrics::Current());

    // Moves every piece by the offset.
    void Offset(float dx, float dy);
    // The link of the piece under the point (in the layout's space); none where there is none.
    std::optional<std::string> LinkAt(float x, float y) const;
};

} // namespace Platform
