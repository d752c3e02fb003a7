/*
 * Turns text into positioned pieces in two stages. Build feeds spans to a Builder, whose Add
 * gathers words that EndWord wraps and Place puts on the current line at the pen position x.
 * Finish then closes the last line, aligns the lines and stacks them downwards from 0; until then
 * a piece has neither its alignment nor its vertical position. Widths come from the metrics given
 * to Build, by default the installed ones or else the fixed ones.
 */
#include "platform/TextLayout.h"

#include "platform/RichTextTags.h"

#include <algorithm>

namespace Platform {

namespace {

std::shared_ptr<const ITextMetrics>& Installed() {
    static std::shared_ptr<const ITextMetrics> installed;
    return installed;
}

bool IsSpace(std::string_view point) { return point == " " || point == "\t"; }

// Builds the lines piece by piece.
class Builder {
public:
    Builder(const TextLayout::Options& options, const ITextMetrics& metrics) : options(options), metrics(metrics) {}

    void Add(const RichTextSpan& span) {
        float size = span.absoluteSize ? span.size : span.size * options.size;
        if (span.lineBreak) {
            // EndWord comes first because it may wrap, which resets lineSize; the break's size
            // must count for the line that ends here.
            EndWord();
            lineSize = std::max(lineSize, size);
            EndLine();
            return;
        }
        Style style{size, span.color.value_or(options.color), span.link,
                    span.monospace * (span.monospaceEm ? size : 1), span.spacing * (span.spacingEm ? size : 1)};
        lineSize = std::max(lineSize, size);
        // Words gather across spans until a space ends them, so markup inside a word keeps it whole.
        std::string run;
        bool runIsSpace = false;
        // A space run closes the word before it, while a run of other characters only joins the
        // waiting word: a word split between two spans becomes two parts that wrap together.
        auto flush = [&] {
            if (run.empty())
                return;
            if (runIsSpace) {
                EndWord();
                Space(style, run);
            } else {
                word.push_back({style, run});
            }
            run.clear();
        };
        for (auto point : CodePoints(span.text)) {
            bool space = IsSpace(point);
            if (space != runIsSpace)
                flush();
            runIsSpace = space;
            run += point;
        }
        flush();
    }

    TextLayout Finish() {
        EndWord();
        // The last line is closed even when empty: an empty text has one line, and a letter
        // followed by a line break has two.
        EndLine();
        TextLayout layout;
        float widest = 0;
        for (auto& line : lines)
            widest = std::max(widest, line.width);
        // A line wider than the wrap width gets a negative shift: width 5 in 4, centred, moves by
        // -0.5 and overhangs both sides alike.
        layout.width = options.wrapWidth.value_or(widest);
        float top = 0;
        for (auto& line : lines) {
            float shift = options.alignment == TextAlignment::Left    ? 0
                          : options.alignment == TextAlignment::Right ? layout.width - line.width
                                                                      : (layout.width - line.width) / 2;
            for (auto& piece : line.pieces) {
                // Pieces stand on the line's foot.
                piece.box.x += shift;
                // Line heights of 1 and 2 put the feet at -1 and -3 and make the block 3 high.
                piece.box.y = top - line.height;
                layout.pieces.push_back(std::move(piece));
            }
            top -= line.height;
        }
        layout.height = -top;
        layout.lines = static_cast<int>(lines.size());
        return layout;
    }

private:
    struct Style {
        float size;
        Color color;
        std::string link;
        float monospace;
        float spacing;

        bool PerCharacter() const { return monospace > 0 || spacing != 0; }
        // Colour and link take part, so texts with different links never share a piece; LinkAt
        // relies on that.
        bool operator==(const Style&) const = default;
    };
    struct Part {
        Style style;
        std::string text;
    };
    struct Line {
        std::vector<TextPiece> pieces;
        float width = 0;
        float height = 0;
    };

    float Advance(const Style& style, std::string_view point) const {
        return (style.monospace > 0 ? style.monospace : metrics.Width(point, style.size)) + style.spacing;
    }

    float Width(const Style& style, std::string_view text) const {
        if (!style.PerCharacter())
            return metrics.Width(text, style.size);
        float width = 0;
        for (auto point : CodePoints(text))
            width += Advance(style, point);
        return width;
    }

    void EndWord() {
        if (word.empty())
            return;
        float width = 0;
        for (auto& part : word)
            width += Width(part.style, part.text);
        // The word wraps when it passes the width, unless the line holds no piece yet: with a
        // width of 4, x at 2.5 and a word of 2 reach 4.5 and start a new line. The small margin
        // keeps rounding from wrapping a word that just fits.
        if (options.wrapWidth && !current.pieces.empty() && x + width > *options.wrapWidth + 1e-4f) {
            EndLine();
            // EndLine cleared lineSize, but this word now belongs to the new line.
            for (auto& part : word)
                lineSize = std::max(lineSize, part.style.size);
        }
        for (auto& part : word)
            Place(part.style, part.text);
        word.clear();
    }

    // Spaces move on without a piece of their own; a word after them in the same style joins the
    // piece before them, spaces and all.
    void Space(const Style& style, const std::string& text) {
        float width = Width(style, text);
        // Joining takes the spaces into the piece's own text, so they must have its style;
        // otherwise the next word starts a piece of its own.
        if (!current.pieces.empty() && pendingStyle == style && !style.PerCharacter())
            pendingSpace += text;
        else
            pendingStyle.reset();
        x += width;
    }

    void Place(const Style& style, const std::string& text) {
        if (!style.PerCharacter()) {
            float width = metrics.Width(text, style.size);
            auto& pieces = current.pieces;
            bool joins = !pieces.empty() && pendingStyle == style && !pieces.back().centeredInBox;
            if (joins) {
                auto& last = pieces.back();
                last.text += pendingSpace + text;
                // The box grows to the word's end: for a piece starting at 0, x at 1.5 after a
                // space and a word of width 1 make it 2.5 wide.
                last.box.width = x + width - last.box.x;
            } else {
                Append(style, text, width, false);
            }
            x += width;
        } else {
            for (auto point : CodePoints(text)) {
                float advance = Advance(style, point);
                // The spacing follows the box and is not part of it: a cell of 1 with spacing 0.25
                // has a box of 1 and moves x by 1.25.
                Append(style, std::string(point), advance - style.spacing, style.monospace > 0);
                x += advance;
            }
        }
        pendingStyle = style;
        pendingSpace.clear();
    }

    void Append(const Style& style, std::string text, float width, bool cell) {
        TextPiece piece;
        piece.text = std::move(text);
        piece.box = {x, 0, width, style.size};
        piece.size = style.size;
        piece.color = style.color;
        piece.link = style.link;
        piece.centeredInBox = cell;
        current.pieces.push_back(std::move(piece));
    }

    void EndLine() {
        // Spaces after the last piece take no room.
        float width = 0, height = 0;
        for (auto& piece : current.pieces) {
            width = std::max(width, piece.box.xMax());
            height = std::max(height, piece.size);
        }
        current.width = width;
        // A line without pieces takes the largest span size met on it, or the base size when none
        // was positive.
        current.height = height > 0 ? height : (lineSize > 0 ? lineSize : options.size);
        lines.push_back(std::move(current));
        // The gathered word stays untouched, since EndWord ends a line while still holding the
        // word it will place on the next one.
        current = {};
        x = 0;
        lineSize = 0;
        pendingSpace.clear();
        pendingStyle.reset();
    }

    const TextLayout::Options& options;
    const ITextMetrics& metrics;
    std::vector<Line> lines;
    Line current;
    std::vector<Part> word;
    std::optional<Style> pendingStyle;
    std::string pendingSpace;
    float x = 0;
    float lineSize = 0;
};

} // namespace

// Counts code points and not bytes: 4 of them at size 0.5 take a width of 1.
float TextMetrics::Fixed::Width(std::string_view text, float size) const {
    return static_cast<float>(CodePointCount(text)) * size * 0.5f;
}

const ITextMetrics& TextMetrics::Current() {
    static const Fixed fixed;
    auto& installed = Installed();
    return installed ? *installed : fixed;
}

// Gives up the metrics held before, so a reference from Current must not be used across this call.
void TextMetrics::Install(std::shared_ptr<const ITextMetrics> metrics) { Installed() = std::move(metrics); }

TextLayout TextLayout::Build(std::string_view text, const Options& options, const ITextMetrics& metrics) {
    Builder builder(options, metrics);
    if (options.richText) {
        for (auto& span : RichTextTags::Parse(text))
            builder.Add(span);
    } else {
        // Plain text still breaks at its line feeds.
        RichTextSpan span;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            span.text = std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
            span.lineBreak = false;
            builder.Add(span);
            if (end == std::string_view::npos)
                break;
            RichTextSpan brk;
            brk.lineBreak = true;
            builder.Add(brk);
            start = end + 1;
        }
    }
    return builder.Finish();
}

void TextLayout::Offset(float dx, float dy) {
    for (auto& piece : pieces) {
        piece.box.x += dx;
        piece.box.y += dy;
    }
}

std::optional<std::string> TextLayout::LinkAt(float x, float y) const {
    for (auto& piece : pieces)
        if (!piece.link.empty() && piece.box.Contains({x, y}))
            return piece.link;
    return std::nullopt;
}

} // namespace Platform
