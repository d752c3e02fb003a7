#pragma once

#include "utility/Color.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rich-text markup of the game's texts, and helpers that write it. Tags:
//   <br>                       a line break (as is a line feed)
//   <size=60%> <size=40>       the size, as a share of the label's size or in its own units
//   <mspace=0.7em> <mspace=20> monospaced: every character takes the same advance
//   <cspace=0.1em> <cspace=4>  extra space after every character
//   <color=#RRGGBB> (or #RGB, #RRGGBBAA)
//   <link="id"> <link=id>      a link, found by the label's link hit test
// each closed by </size>, </mspace>, </cspace>, </color>, </link>; nested tags stack. A tag
// that is not one of these, or whose value does not read, stays in the text as written.
namespace Platform {

// One stretch of text in one style, as the markup gives it.
struct RichTextSpan {
    std::string text;
    // The size: a share of the label's size, or (when `absoluteSize`) its own.
    float size = 1;
    bool absoluteSize = false;
    std::optional<Color> color;
    // Monospace advance and extra spacing, each in ems (of the span's size) or in units.
    float monospace = 0;
    bool monospaceEm = true;
    float spacing = 0;
    bool spacingEm = true;
    std::string link;
    // A line break that ends the line before this span; its text is empty.
    bool lineBreak = false;
};

class RichTextTags {
public:
    static std::string Break() { return "<br>"; }
    // At `scale` times the label's size (2 is twice).
    static std::string Size(std::string_view text, float scale);
    // Monospaced at `em` times the size per character.
    static std::string Monospace(std::string_view text, float em);
    // With `em` times the size of extra space after each character.
    static std::string Spacing(std::string_view text, float em);
    static std::string Colored(std::string_view text, Color color);
    static std::string Link(std::string_view text, std::string_view id);
    // The first `maxCharacters` characters followed by an ellipsis when the text is longer; the
    // text itself otherwise. Counts characters (code points), not bytes.
    static std::string Ellipsis(std::string_view text, std::size_t maxCharacters);

    // The spans of a markup text, in order. Line breaks become spans of their own.
    static std::vector<RichTextSpan> Parse(std::string_view markup);
    // The text without its tags; line breaks as line feeds.
    static std::string Strip(std::string_view markup);

    // "#RRGGBBAA" of a colour.
    static std::string ColorText(Color color);
    static std::optional<Color> ParseColor(std::string_view text);
};

// The number of code points of a UTF-8 text (bytes that continue a sequence do not count).
std::size_t CodePointCount(std::string_view text);
// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string_view> CodePoints(std::string_view text);

} // namespace Platform
