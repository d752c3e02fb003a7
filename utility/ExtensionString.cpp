/*
 * Builds display text in three ways: filling numbered placeholders, turning identifiers into
 * readable names, and replacing regex matches through a callback. FormatText is one pass from left
 * to right in which ReadNumber and SkipSpaces move a shared position forward. The name functions
 * all end in Uppercased, and the Replace overloads lead to the one that takes a MatchEvaluator. A
 * bad format throws FormatError, and a missing regex or callback throws NullReferenceError.
 */
#include "utility/ExtensionString.h"

#include "utility/Errors.h"

#include <cmath>
#include <cstdio>

namespace Kovrel::Extensions::StringDetail {

std::string FloatText(double value, int digits) {
    // The C library would spell these NAN and INF under %G, so they are written out here.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[40];
    // `digits` counts significant digits, not decimals: 1234567 with 6 gives "1.23457E+06", and
    // 0.5 gives "0.5" without trailing zeros.
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return buffer;
}

} // namespace Kovrel::Extensions::StringDetail

namespace Kovrel::Extensions::ExtensionString {

namespace {

const char* const BadFormatText = "Input string was not in a correct format.";
const char* const BadIndexText =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
// Positions and widths above this are certainly typing errors, and would otherwise overflow.
constexpr std::size_t FormatNumberLimit = 1000000;

// Built once, on first use, so that no start-up code can reach it before it exists.
const Regex& AddSpacesRegex() {
    // Matches the empty spot between a small and a capital ASCII letter, so nothing is consumed. A
    // run of capitals is not split: "HTTPServer" has no such spot.
    static const Regex addSpacesRegex("(?<=[a-z])(?=[A-Z])");
    return addSpacesRegex;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Needs at least one digit at `at` and leaves `at` on the first character after the number.
std::size_t ReadNumber(std::string_view text, std::size_t& at) {
    if (at >= text.size() || !IsDigit(text[at])) throw FormatError(BadFormatText);
    std::size_t number = 0;
    while (at < text.size() && IsDigit(text[at])) {
        number = number * 10 + static_cast<std::size_t>(text[at] - '0');
        // Checked after each digit, so the multiplication cannot overflow however long the digit
        // run is; 999999 is the largest number accepted.
        if (number >= FormatNumberLimit) throw FormatError(BadFormatText);
        ++at;
    }
    return number;
}

void SkipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
    // as one character when a width is padded.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Upper case of the Latin letters (ASCII, Latin-1, Latin Extended-A). Fixed here rather than taken
// from the C library's locale, so a name looks the same on every machine.
char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xB5) return c;
    // The micro sign's capital is the Greek capital mu, outside the Latin blocks.
    if (c == 0xB5) return 0x39C;
    // 0xF7 is the division sign, which sits among the small letters but has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return U'I';
    if (c == 0x17F) return U'S';
    // In these blocks a capital is directly followed by its small letter, but the parity differs
    // by range: 0x101 becomes 0x100 in the odd ranges and 0x13A becomes 0x139 in the even ones.
    // Codes between the ranges, such as 0x138 and 0x149, have no such partner and stay as they
    // are.
    bool pairedOdd = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    bool pairedEven = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((pairedOdd && c % 2 == 1) || (pairedEven && c % 2 == 0)) return c - 1;
    return c;
}

// Decodes the first UTF-8 character; false when the text does not start with a well-formed one.
bool DecodeFirst(std::string_view text, char32_t& c, std::size_t& length) {
    // The text must not be empty, since byte 0 is read unchecked; Uppercased tests for that first.
    // On false, `c` and `length` may already have been written and mean nothing.
    auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        c = lead;
        length = 1;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return false;
    }
    if (text.size() < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Changes only the first character and encodes it anew, because its capital may take a different
// number of bytes: U+0131 has two, its capital "I" one.
std::string Uppercased(std::string_view name) {
    std::string result;
    if (name.empty()) return result;
    char32_t first = 0;
    std::size_t length = 0;
    // A text that starts with malformed bytes comes back unchanged.
    if (!DecodeFirst(name, first, length)) return std::string(name);
    AppendUtf8(result, ToUpper(first));
    result += name.substr(length);
    return result;
}

std::string AddSpaces(std::string_view name) {
    std::string spaced;
    std::size_t position = 0;
    for (const Regex::Match& match : AddSpacesRegex().Matches(name)) {
        // For "maxHealth" the match is at 3 with length 0: "max" and a space are added here, and
        // "Health" follows after the loop.
        spaced += name.substr(position, match.Index() - position);
        spaced += ' ';
        position = match.Index() + match.Length();
    }
    spaced += name.substr(position);
    return spaced;
}

} // namespace

bool IsNullOrEmpty(TextRef text) {
    return text.Missing() || text.Empty();
}

// Fills placeholders of the form {position,width:format}, where width and format are optional.
// With the value "ab", "{0,5}" gives three spaces and "ab", and "{0,-5}" gives "ab" and three
// spaces. Doubled braces stand for single ones.
std::string FormatText(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '}') {
            if (at + 1 < text.size() && text[at + 1] == '}') {
                out += '}';
                at += 2;
                continue;
            }
            // A closing brace outside a placeholder must be doubled; a lone one is an error.
            throw FormatError(BadFormatText);
        }
        if (c != '{') {
            out += c;
            ++at;
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '{') {
            out += '{';
            at += 2;
            continue;
        }
        ++at;
        // A digit must follow the brace directly; spaces are accepted only after the number.
        std::size_t position = ReadNumber(text, at);
        SkipSpaces(text, at);
        std::size_t width = 0;
        bool padRight = false;
        if (at < text.size() && text[at] == ',') {
            ++at;
            SkipSpaces(text, at);
            if (at < text.size() && text[at] == '-') {
                padRight = true;
                ++at;
            }
            width = ReadNumber(text, at);
            SkipSpaces(text, at);
        }
        if (at < text.size() && text[at] == ':') {
            // The values are already text, so the format part is skipped and changes nothing:
            // "{0:F2}" gives the same as "{0}".
            while (++at < text.size() && text[at] != '}')
                if (text[at] == '{') throw FormatError(BadFormatText);
        }
        if (at >= text.size() || text[at] != '}') throw FormatError(BadFormatText);
        ++at;
        // Checked after the closing brace, so a malformed placeholder reports bad format even when
        // its position is also out of range.
        if (position >= values.size()) throw FormatError(BadIndexText);
        const std::string& value = values[position];
        std::size_t length = CharacterCount(value);
        // A value longer than the width is kept whole; the comparison also stops the unsigned
        // subtraction from wrapping.
        std::size_t padding = width > length ? width - length : 0;
        if (!padRight) out.append(padding, ' ');
        out += value;
        if (padRight) out.append(padding, ' ');
    }
    return out;
}

std::string NameFormat(TextRef name, TextRef prefix, TextRef suffix, bool addSpaces) {
    if (IsNullOrEmpty(name)) return {};
    std::string_view text = name.View();
    std::size_t start = 0;
    if (!IsNullOrEmpty(prefix) && text.starts_with(prefix.View())) start = prefix.View().size();
    std::size_t end = text.size();
    if (!IsNullOrEmpty(suffix) && text.ends_with(suffix.View())) end = text.size() - suffix.View().size();
    // Prefix and suffix are both matched against the full name and may overlap: "aba" with "ab"
    // and "ba" gives start 2 and end 1, which counts as an empty name.
    std::string_view core = start < end ? text.substr(start, end - start) : std::string_view();
    return addSpaces ? NameFormat(core) : Uppercased(core);
}

std::string NameFormat(TextRef name) {
    if (IsNullOrEmpty(name)) return {};
    // Spaces go in first, because a capital at the start could hide a word break: "aBar" becomes
    // "A Bar", but "ABar" would have no small letter before the "B".
    return Uppercased(AddSpaces(name.View()));
}

std::optional<std::string> FirstCharToUppercase(TextRef name) {
    // A missing name stays distinct from an empty one, which gives an empty string.
    if (name.Missing()) return std::nullopt;
    return Uppercased(name.View());
}

std::optional<std::string> Replace(TextRef text, const Regex* regex, const MatchEvaluator& replace) {
    // Tested before the arguments, so an empty text gives no value even when the regex or callback
    // is missing.
    if (IsNullOrEmpty(text)) return std::nullopt;
    if (!regex) throw NullReferenceError("regex");
    if (!replace) throw NullReferenceError("replace");
    // Our own copy: the matches refer into it, and the callback cannot change it under them.
    std::string source(text.View());
    std::vector<Regex::Match> matches = regex->Matches(source);
    if (matches.empty()) return source;
    std::string builder;
    builder.reserve(source.size());
    std::size_t position = 0;
    for (const Regex::Match& match : matches) {
        builder.append(source, position, match.Index() - position);
        // The callback's result takes the place of the matched text; an empty match only inserts
        // it.
        builder += replace(match);
        position = match.Index() + match.Length();
    }
    builder.append(source, position);
    return builder;
}

std::optional<std::string> Replace(TextRef text, const Regex* regex, const TextEvaluator& replace) {
    // Must be tested here: the lambda below is never empty, so the overload it is passed to could
    // not notice a missing callback.
    if (!replace) throw NullReferenceError("replace");
    return Replace(text, regex,
                   MatchEvaluator([&replace](const Regex::Match& match) { return replace(match.Value()); }));
}

std::optional<std::string> Replace(TextRef text, std::string_view regex, const TextEvaluator& replace) {
    // Built on each call, even for an empty text; callers that repeat a pattern can keep a Regex
    // and use the pointer overload.
    Regex built(regex);
    return Replace(text, &built, replace);
}

} // namespace Kovrel::Extensions::ExtensionString
