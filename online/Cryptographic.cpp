/*
 * Turns texts and numbers into Base64 cipher text and back. Encrypt reduces its input to ASCII,
 * enciphers it and encodes the result; the number overloads first write the number as text and
 * then take the same path. DecryptText runs the steps in reverse, and the Decrypt specializations
 * parse what it returns. Those without a type swallow parse errors, while those with one pass them
 * on. The class keeps no state, so both directions need the same key and vector from the caller.
 * Decrypt has bodies for std::string, std::int32_t and float; another T does not link.
 */
#include "online/Cryptographic.h"

#include "platform/Crypto.h"
#include "utility/KDebug.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Nuvra::Core::Security {

namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes there are no valid
// sequence (a stray continuation byte, a cut-off or overlong form, a surrogate).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    // The lead byte is read without a check, so `at` must lie inside the text.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The lead byte announces the length. Bytes below 0xC0 give 0, ASCII included, which is why
    // ToAscii deals with ASCII before it calls this.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // 0xC0 and 0xC1 could start just overlong forms, and leads above 0xF4 lie beyond U+10FFFF. The
    // size test also makes the reads below stay within the text.
    if (length == 0 || lead > 0xF4 || lead == 0xC0 || lead == 0xC1 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    unsigned char second = byte(at + 1);
    // Four leads narrow the range of the second byte: after 0xE0 and 0xF0 a low one means an
    // overlong form, after 0xED a high one means a surrogate, and after 0xF4 a high one passes
    // U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

void CheckSizes(Cryptographic::BytesView key, Cryptographic::BytesView iv) {
    if (key.size() != 32 || iv.size() != 16)
        throw std::invalid_argument("The payload cipher takes a 32-byte key and a 16-byte vector.");
}

std::string_view Trimmed(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes neither leading white space nor a plus sign, so both are removed first: " +42 "
// gives 42. It also stops quietly at the first character it cannot use, so the end must be
// compared: "4.2" stops at the point and is refused. 2147483648 is one too large and gets the
// range message.
std::int32_t ParseInteger(std::string_view text) {
    std::string_view digits = Trimmed(text);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        throw FormatError("Value was either too large or too small for an Int32.");
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw FormatError("The input string '" + std::string(text) + "' was not in a correct format.");
    return value;
}

// Accepts an exponent in either case, so "1E+10" as written by Encrypt reads back. "nan" is a
// valid float text too, which callers that convert further have to allow for.
float ParseFloat(std::string_view text) {
    std::string_view digits = Trimmed(text);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    float value = 0.0f;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || (error != std::errc() && error != std::errc::result_out_of_range) ||
        end != digits.data() + digits.size())
        throw FormatError("The input string '" + std::string(text) + "' was not in a correct format.");
    return value;
}

// The untyped conversions: a text that does not convert is logged and gives the default.
template <class T, class Parse> T ConvertOrDefault(const std::string& text, Parse parse) {
    // Catches what the parser throws and nothing from deciphering, because callers pass a text
    // that is already deciphered.
    try {
        return parse(text);
    } catch (const std::exception& error) {
        Kovrel::KDebug::Log::Error(std::string("The deciphered text does not convert: ") + error.what());
        return T{};
    }
}

} // namespace

std::string Cryptographic::ToAscii(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            ascii.push_back(static_cast<char>(c));
            ++at;
            continue;
        }
        std::size_t length = SequenceLength(text, at);
        ascii.push_back('?');
        // Steps over a whole valid sequence but just one byte of an invalid one, so that reading
        // picks up again at the next byte. "é" (C3 A9) becomes one "?", while a lone C3 followed
        // by "a" becomes "?a".
        at += length == 0 ? 1 : length;
    }
    return ascii;
}

std::string Cryptographic::FromAscii(BytesView bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::uint8_t b : bytes)
        text.push_back(b > 127 ? '?' : static_cast<char>(b));
    return text;
}

// The reduction to ASCII loses information: "é" deciphers later as "?", not as the original
// letter.
std::string Cryptographic::Encrypt(std::string_view source, BytesView key, BytesView iv) {
    CheckSizes(key, iv);
    std::string ascii = ToAscii(source);
    return Platform::Crypto::Base64Encode(Platform::Crypto::AesCbcEncrypt(key, iv, Platform::Crypto::ToBytes(ascii)));
}

std::string Cryptographic::Encrypt(std::int32_t source, BytesView key, BytesView iv) {
    return Encrypt(std::to_string(source), key, iv);
}

std::string Cryptographic::Encrypt(float source, BytesView key, BytesView iv) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, source);
    // A failed conversion gives an empty text instead of reading unset parts of the buffer.
    std::string text(buffer, error == std::errc() ? end : buffer);
    // to_chars writes a small exponent letter; the payload form has a capital one, so 1e10 goes
    // out as "1E+10".
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return Encrypt(text, key, iv);
}

std::string Cryptographic::DecryptText(std::string_view source, BytesView key, BytesView iv) {
    CheckSizes(key, iv);
    // White space anywhere is skipped, as the server's Base64 readers do; everything else is strict.
    std::string compact;
    compact.reserve(source.size());
    for (char c : source)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact.push_back(c);
    // An empty result means the text is not Base64, and it is reported apart from the deciphering
    // failure below, so a caller can tell a malformed text from a wrong key or damaged data.
    auto cipher = Platform::Crypto::Base64Decode(compact);
    if (!cipher)
        throw FormatError("The input is not a valid Base-64 string.");
    auto plain = Platform::Crypto::AesCbcDecrypt(key, iv, *cipher);
    if (!plain)
        throw CryptographicError("Padding is invalid and cannot be removed.");
    return FromAscii(*plain);
}

template <> std::string Cryptographic::Decrypt<std::string>(std::string_view source, BytesView key, BytesView iv) {
    return DecryptText(source, key, iv);
}

template <> std::int32_t Cryptographic::Decrypt<std::int32_t>(std::string_view source, BytesView key, BytesView iv) {
    // DecryptText runs as an argument, before ConvertOrDefault enters its try block, so its errors
    // reach the caller. A deciphered "abc" is logged and gives 0.
    return ConvertOrDefault<std::int32_t>(DecryptText(source, key, iv), ParseInteger);
}

template <> float Cryptographic::Decrypt<float>(std::string_view source, BytesView key, BytesView iv) {
    return ConvertOrDefault<float>(DecryptText(source, key, iv), ParseFloat);
}

template <>
std::string Cryptographic::Decrypt<std::string>(std::string_view source, BytesView key, BytesView iv,
                                                EncryptedType type) {
    // The number types parse and write the text again, which both checks and normalizes it: " +007
    // " read as Integer comes back as "7", and "1.50" read as SingleFloat as "1.5". String returns
    // the text unchanged.
    std::string text = DecryptText(source, key, iv);
    switch (type) {
    case EncryptedType::Integer:
        return std::to_string(ParseInteger(text));
    case EncryptedType::SingleFloat: {
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, ParseFloat(text));
        return std::string(buffer, error == std::errc() ? end : buffer);
    }
    case EncryptedType::String:
        break;
    }
    return text;
}

template <>
std::int32_t Cryptographic::Decrypt<std::int32_t>(std::string_view source, BytesView key, BytesView iv,
                                                  EncryptedType type) {
    std::string text = DecryptText(source, key, iv);
    if (type == EncryptedType::SingleFloat) {
        float value = ParseFloat(text);
        // The comparison is negated so that NaN, for which both tests are false, is refused as
        // well. The upper bound is exclusive because 2147483648 is exact as a float, while
        // 2147483647 is not.
        if (!(value >= -2147483648.0f && value < 2147483648.0f))
            throw FormatError("Value was either too large or too small for an Int32.");
        // Convert.ToInt32 of a float rounds half to even.
        return static_cast<std::int32_t>(std::nearbyint(value));
    }
    // String is parsed as an integer as well, so "3.7" is refused here but gives 4 when read as
    // SingleFloat.
    return ParseInteger(text);
}

template <>
float Cryptographic::Decrypt<float>(std::string_view source, BytesView key, BytesView iv, EncryptedType type) {
    std::string text = DecryptText(source, key, iv);
    // Integer demands a whole number, so "1.5" is refused, while the other types accept it. Large
    // integers round to the nearest float: 16777217 becomes 16777216.
    if (type == EncryptedType::Integer)
        return static_cast<float>(ParseInteger(text));
    return ParseFloat(text);
}

} // namespace Nuvra::Core::Security
