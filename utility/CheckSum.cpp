/*
 * Hashes a text by folding its UTF-16 code units, one after another, into a running number. The
 * overloads form a chain: a C string becomes a view, ToUtf16 converts the view, and the UTF-16
 * overload does the arithmetic. No state outlives a call, so the result depends on the text alone.
 */
#include "utility/CheckSum.h"

#include "utility/Errors.h"

#include <string>

namespace Kovrel::Extensions::ExtensionString {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// UTF-8 to UTF-16; each maximal ill-formed part becomes one U+FFFD, as text decoders do, so that
// every byte string has one hash.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes give two units), so one
    // allocation is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int count;
        char32_t code;
        // Bounds for the next continuation byte. Only the first one is ever narrowed, which shuts
        // out overlong forms (E0, F0), surrogates (ED) and codes above U+10FFFF (F4).
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        ++i;
        bool complete = true;
        for (int k = 0; k < count; ++k) {
            if (i >= text.size()) {
                complete = false;
                break;
            }
            auto next = static_cast<unsigned char>(text[i]);
            // The offending byte is not consumed, so the outer loop reads it again as a lead: E2
            // 41 gives U+FFFD and then 'A'.
            if (next < low || next > high) {
                complete = false;
                break;
            }
            low = 0x80;
            high = 0xBF;
            code = (code << 6) | (next & 0x3F);
            ++i;
        }
        if (!complete) {
            out.push_back(Replacement);
        } else if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::int64_t Wrap(std::uint64_t value) {
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t CheckSum(std::u16string_view text) {
    std::int64_t r = 12345;
    for (char16_t unit : text) {
        // A factor of 0 would wipe out everything hashed so far, so NUL counts as -1.
        std::int64_t k = unit == 0 ? -1 : static_cast<std::int64_t>(unit);
        // Products wrap as 64-bit two's-complement numbers; the quotient and remainder are cut
        // toward zero, which is what C++ signed division does.
        std::int64_t p = Wrap(static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(k));
        p = Wrap(static_cast<std::uint64_t>(p) * 1103515245u);
        std::int64_t q = p / 65536;
        // An empty text returns the seed, 12345; "a" gives q = 20163282514 and the result 30347.
        r = (q + 12345) % 32768;
    }
    return r;
}

std::int64_t CheckSum(std::string_view text) {
    return CheckSum(std::u16string_view(ToUtf16(text)));
}

std::int64_t CheckSum(const char* text) {
    if (!text)
        throw NullReferenceError("text");
    return CheckSum(std::string_view(text));
}

} // namespace Kovrel::Extensions::ExtensionString
