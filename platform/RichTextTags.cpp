/*
 * Writes the markup's tags and reads them back into styled spans. Parse walks the text once,
 * gathering characters into a current span, and offers what stands between angle brackets to
 * Apply, which pushes to or pops from one stack per kind of style. An accepted tag ends the
 * current span; a rejected one stays as text. Strip is built on Parse, and the colour helpers
 * serve both directions. The writers insert their text unescaped, so tags inside it take effect
 * when parsed.
 */
#include "platform/RichTextTags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace Platform {

namespace {

// Six significant digits without trailing zeros, which hides float noise: 0.7f is written as
// "0.7", not "0.699999988".
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::optional<float> ParseFloat(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    float value = 0;
    // The whole text must be a number, so "12px" is refused. The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view Unquoted(std::string_view value) {
    // The length check keeps a lone quote from counting as both its own opening and closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A measure with an optional "em" or "%" unit.
struct Measure {
    float value = 0;
    bool relative = false;
};

// With "%" as the unit, "60%" gives 0.6 relative and "40" gives 40 absolute; with "em", "0.7em"
// gives 0.7 relative, as only percentages are divided. Quotes go first because the unit stands
// inside them. Negative values are refused.
std::optional<Measure> ParseMeasure(std::string_view text, std::string_view relativeUnit) {
    text = Unquoted(text);
    bool relative = text.ends_with(relativeUnit);
    if (relative)
        text.remove_suffix(relativeUnit.size());
    auto value = ParseFloat(text);
    if (!value || *value < 0)
        return std::nullopt;
    return Measure{relativeUnit == "%" && relative ? *value / 100 : *value, relative};
}

// The style in force, with the stacks the closing tags pop.
struct Style {
    // In the three measure stacks the flag is true for a relative value (a share or ems).
    std::vector<std::pair<float, bool>> sizes;
    std::vector<Color> colors;
    std::vector<std::pair<float, bool>> monospaces;
    std::vector<std::pair<float, bool>> spacings;
    std::vector<std::string> links;

    RichTextSpan Span() const {
        RichTextSpan span;
        // The innermost size replaces the outer ones, it does not multiply with them: 60% inside
        // 50% gives 0.6. The flag is turned round because the span stores "absolute".
        if (!sizes.empty())
            std::tie(span.size, span.absoluteSize) = std::pair(sizes.back().first, !sizes.back().second);
        if (!colors.empty())
            span.color = colors.back();
        if (!monospaces.empty())
            std::tie(span.monospace, span.monospaceEm) = monospaces.back();
        if (!spacings.empty())
            std::tie(span.spacing, span.spacingEm) = spacings.back();
        if (!links.empty())
            span.link = links.back();
        return span;
    }
};

// False on an empty stack, which leaves a closing tag without an opening one in the text.
template <class T> bool Pop(std::vector<T>& stack) {
    if (stack.empty())
        return false;
    stack.pop_back();
    return true;
}

// Applies one tag (the text between the angle brackets); false when it is not a tag of the markup.
bool Apply(std::string_view tag, Style& style, bool& lineBreak) {
    std::string_view name = tag, value;
    if (auto equals = tag.find('='); equals != std::string_view::npos) {
        name = tag.substr(0, equals);
        value = tag.substr(equals + 1);
    }
    // Comparing the whole tag refuses "br=", whose name and empty value would otherwise pass.
    if (name == "br" && value.empty() && tag == name) {
        lineBreak = true;
        return true;
    }
    // Each closing tag pops its own stack, so tags may overlap: a size can close while a colour
    // opened inside it stays in force.
    if (tag == "/size")
        return Pop(style.sizes);
    if (tag == "/color")
        return Pop(style.colors);
    if (tag == "/mspace")
        return Pop(style.monospaces);
    if (tag == "/cspace")
        return Pop(style.spacings);
    if (tag == "/link")
        return Pop(style.links);
    if (name == "size") {
        auto measure = ParseMeasure(value, "%");
        if (!measure)
            return false;
        style.sizes.emplace_back(measure->value, measure->relative);
        return true;
    }
    if (name == "mspace" || name == "cspace") {
        auto measure = ParseMeasure(value, "em");
        if (!measure)
            return false;
        (name == "mspace" ? style.monospaces : style.spacings).emplace_back(measure->value, measure->relative);
        return true;
    }
    if (name == "color") {
        auto color = RichTextTags::ParseColor(Unquoted(value));
        if (!color)
            return false;
        style.colors.push_back(*color);
        return true;
    }
    // An equals sign is required, but the ID may be empty: "link=" opens an empty link that hides
    // an outer one until it is closed.
    if (name == "link" && tag.size() > name.size()) {
        style.links.emplace_back(Unquoted(value));
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::size_t CodePointCount(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx; counting the others counts the first byte of each
    // character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The pieces are views into the given text, which must outlive them. An empty text gives none.
std::vector<std::string_view> CodePoints(std::string_view text) {
    std::vector<std::string_view> points;
    std::size_t start = 0;
    // Runs one past the last byte so that the final character is closed too; the end test comes
    // first and keeps text[i] in range.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            points.push_back(text.substr(start, i - start));
            start = i;
        }
    return points;
}

std::string RichTextTags::Size(std::string_view text, float scale) {
    // A scale of 0.6 is written as "<size=60%>".
    return "<size=" + Number(scale * 100) + "%>" + std::string(text) + "</size>";
}

std::string RichTextTags::Monospace(std::string_view text, float em) {
    return "<mspace=" + Number(em) + "em>" + std::string(text) + "</mspace>";
}

std::string RichTextTags::Spacing(std::string_view text, float em) {
    return "<cspace=" + Number(em) + "em>" + std::string(text) + "</cspace>";
}

std::string RichTextTags::Colored(std::string_view text, Color color) {
    return "<color=" + ColorText(color) + ">" + std::string(text) + "</color>";
}

std::string RichTextTags::Link(std::string_view text, std::string_view id) {
    return "<link=\"" + std::string(id) + "\">" + std::string(text) + "</link>";
}

// The ellipsis comes on top of the limit: "Hello" cut to 3 becomes three letters and the ellipsis.
// Tags count as characters here and can be cut through.
std::string RichTextTags::Ellipsis(std::string_view text, std::size_t maxCharacters) {
    auto points = CodePoints(text);
    if (points.size() <= maxCharacters)
        return std::string(text);
    std::string cut;
    for (std::size_t i = 0; i < maxCharacters; ++i)
        cut += points[i];
    return cut + "\u2026";
}

std::vector<RichTextSpan> RichTextTags::Parse(std::string_view markup) {
    std::vector<RichTextSpan> spans;
    Style style;
    RichTextSpan current = style.Span();
    // Adjacent tags leave no empty spans, since a span without text is dropped.
    auto flush = [&] {
        if (!current.text.empty())
            spans.push_back(current);
        current = style.Span();
    };
    // Text gathered so far goes out first, to stay before the break. The break's span carries the
    // style in force.
    auto lineBreak = [&] {
        flush();
        RichTextSpan brk = style.Span();
        brk.lineBreak = true;
        spans.push_back(brk);
    };
    std::size_t at = 0;
    while (at < markup.size()) {
        char c = markup[at];
        if (c == '\n') {
            lineBreak();
            ++at;
            continue;
        }
        // Dropped, so that a carriage return with a line feed makes one break.
        if (c == '\r') {
            ++at;
            continue;
        }
        if (c == '<') {
            std::size_t close = markup.find('>', at + 1);
            std::size_t reopen = markup.find('<', at + 1);
            // Another "<" before the ">" means that this one is plain text: in "a < b <br>" the
            // first stays and the second is read as a tag.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                // The tag is tried on a copy, so that the old style stays in force until the tag
                // is accepted and the text before it is flushed.
                Style changed = style;
                bool isBreak = false;
                if (Apply(markup.substr(at + 1, close - at - 1), changed, isBreak)) {
                    if (isBreak) {
                        lineBreak();
                    } else {
                        flush();
                        style = std::move(changed);
                        current = style.Span();
                    }
                    at = close + 1;
                    continue;
                }
            }
        }
        // A refused tag adds just its "<" here; the rest is scanned as ordinary text. Going byte
        // by byte is sound in UTF-8, where the bytes tested above do not occur inside a longer
        // character.
        current.text += c;
        ++at;
    }
    flush();
    return spans;
}

std::string RichTextTags::Strip(std::string_view markup) {
    std::string text;
    for (auto& span : Parse(markup))
        text += span.lineBreak ? std::string("\n") : span.text;
    return text;
}

std::string RichTextTags::ColorText(Color color) {
    // Clamped to two hex digits and rounded to the nearest step: 0.5 gives 127.5, then 128,
    // written "80".
    auto byte = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                  byte(color.a));
    return buffer;
}

std::optional<Color> RichTextTags::ParseColor(std::string_view text) {
    if (text.empty() || text.front() != '#')
        return std::nullopt;
    text.remove_prefix(1);
    std::vector<int> digits;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        digits.push_back(digit);
    }
    std::vector<float> channels;
    // A short digit stands for itself doubled, which times 17 yields: "8" is 136, the same as
    // "88", and "F" is 255.
    if (digits.size() == 3 || digits.size() == 4) {
        for (int digit : digits)
            channels.push_back(static_cast<float>(digit * 17) / 255.0f);
    } else if (digits.size() == 6 || digits.size() == 8) {
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128.
        for (std::size_t i = 0; i < digits.size(); i += 2)
            channels.push_back(static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.0f);
    } else {
        return std::nullopt;
    }
    // Three or four channels are certain here; without a fourth the colour is opaque.
    return Color(channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1.0f);
}

} // namespace Platform
