#pragma once

#include <cstdint>
#include <string_view>

// Character-level helpers of the text format: UTF-8 decoding, so that Unicode white space is
// recognised between entries and around unquoted values, and trimming by the same rule.
namespace Kovrel::Serialization::TextScan {

// Length in bytes of the UTF-8 sequence starting at text[i] (1 for a malformed byte) and its
// code point (the byte itself when malformed).
inline std::size_t Decode(std::string_view text, std::size_t i, char32_t& codePoint) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t cp = byte;
    if (byte >= 0xC0 && byte < 0xE0)
        length = 2, cp = byte & 0x1F;
    else if (byte >= 0xE0 && byte < 0xF0)
        length = 3, cp = byte & 0x0F;
    else if (byte >= 0xF0 && byte < 0xF8)
        length = 4, cp = byte & 0x07;
    if (length > 1) {
        if (i + length > text.size()) {
            codePoint = byte;
            return 1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                codePoint = byte;
                return 1;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
    }
    codePoint = cp;
    return length;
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

inline std::string_view Trim(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        char32_t cp;
        std::size_t n = Decode(text, start, cp);
        if (!IsWhiteSpace(cp))
            break;
        start += n;
    }
    std::size_t end = start;
    std::size_t lastKept = start;
    while (end < text.size()) {
        char32_t cp;
        std::size_t n = Decode(text, end, cp);
        end += n;
        if (!IsWhiteSpace(cp))
            lastKept = end;
    }
    return text.substr(start, lastKept - start);
}

} // namespace Kovrel::Serialization::TextScan
