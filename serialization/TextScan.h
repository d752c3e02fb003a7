#pragma once

#include <cstdint>
#include <string_view>

// Character-level helpers of the text format: UTF-8 decoding, so that Unicode white space is
// recognised between entries and around unquoted values, and trimming by the same rule.
//
// Only well-formed UTF-8 is decoded. Any ill-formed sequence (a stray continuation byte, a cut
// sequence, an overlong form such as C0 A2 for '"', a surrogate, a code point above U+10FFFF)
// stands for U+FFFD, so no byte sequence can ever pass for one of the format's own structure
// characters. The reader stores U+FFFD in its place; every text it yields is well-formed.
namespace Kovrel::Serialization::TextScan {

inline constexpr char32_t Replacement = 0xFFFD;
// U+FFFD in UTF-8.
inline constexpr std::string_view ReplacementBytes = "\xEF\xBF\xBD";

// Decodes the character starting at text[i] (i < text.size()). Answers the number of bytes it
// takes; `codePoint` is the character, or U+FFFD when the bytes are ill-formed. An ill-formed
// sequence takes the longest prefix that could have begun a well-formed one, and at least one
// byte (the "maximal subpart" rule of the Unicode standard).
inline std::size_t Decode(std::string_view text, std::size_t i, char32_t& codePoint) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
        codePoint = byte;
        return 1;
    }
    std::size_t length;
    char32_t cp;
    // The allowed range of the second byte narrows for E0, ED, F0 and F4 (overlongs, surrogates,
    // code points past U+10FFFF); every later byte is a plain continuation 80..BF.
    unsigned char low = 0x80, high = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        length = 2;
        cp = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        length = 3;
        cp = byte & 0x0F;
        if (byte == 0xE0)
            low = 0xA0;
        else if (byte == 0xED)
            high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        cp = byte & 0x07;
        if (byte == 0xF0)
            low = 0x90;
        else if (byte == 0xF4)
            high = 0x8F;
    } else {
        // 80..C1 and F5..FF never begin a well-formed sequence.
        codePoint = Replacement;
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) {
            codePoint = Replacement;
            return k;
        }
        auto next = static_cast<unsigned char>(text[i + k]);
        if (next < low || next > high) {
            codePoint = Replacement;
            return k;
        }
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (next & 0x3F);
    }
    codePoint = cp;
    return length;
}

// The start of the last character of a well-formed, non-empty text.
inline std::size_t LastCharacterStart(std::string_view text) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// The white space of the Unicode character database (space separators, line and paragraph
// separators, and the control characters tab to carriage return, U+0085).
inline bool IsWhiteSpace(char32_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D))
        return true;
    if (c < 0x85)
        return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

inline bool IsAsciiWhiteSpace(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

// The text without white space at either end. The end is found backwards, so the text must be
// well-formed (as every text the reader collects is).
inline std::string_view Trim(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto byte = static_cast<unsigned char>(text[start]);
        if (byte < 0x80) {
            if (!IsAsciiWhiteSpace(byte))
                break;
            ++start;
            continue;
        }
        char32_t cp;
        std::size_t n = Decode(text, start, cp);
        if (!IsWhiteSpace(cp))
            break;
        start += n;
    }
    std::size_t end = text.size();
    while (end > start) {
        auto byte = static_cast<unsigned char>(text[end - 1]);
        if (byte < 0x80) {
            if (!IsAsciiWhiteSpace(byte))
                break;
            --end;
            continue;
        }
        std::size_t from = start + LastCharacterStart(text.substr(start, end - start));
        char32_t cp;
        Decode(text, from, cp);
        if (!IsWhiteSpace(cp))
            break;
        end = from;
    }
    return text.substr(start, end - start);
}

} // namespace Kovrel::Serialization::TextScan
