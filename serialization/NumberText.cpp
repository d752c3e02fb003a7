/*
 * Turns integers and floats into stored text and reads them back. The try-parsers trim white
 * space, check the grammar by hand and answer none for a bad text, while the throwing parsers wrap
 * them and raise a format error that quotes the text. Both integer widths share one template.
 * Floats are written from the C library's scientific notation, taken apart and laid out again as
 * plain or exponent form. No state is kept between calls.
 */
#include "serialization/NumberText.h"

#include "utility/Errors.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Kovrel::Serialization::NumberText {

namespace {

// A space, or tab through carriage return, which also takes in line feed, vertical tab and form
// feed. Unicode spaces don't count.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsNumberSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Overflow is tested before each step, because signed overflow is undefined. The sign may not be
// followed by white space.
template <class I> std::optional<I> TryParseInteger(std::string_view text) {
    text = TrimSpaces(text);
    if (text.empty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulate as a negative number so the most negative value fits.
    I value = 0;
    constexpr I lowest = std::numeric_limits<I>::min();
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        I digit = static_cast<I>(c - '0');
        // For 32 bits and digit 8 the bound is -2147483640 / 10 = -214748364, so -214748364 may
        // still take the 8 and reach the minimum. For digit 9 the division truncates to
        // -214748363, and the same value is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = static_cast<I>(value * 10 - digit);
    }
    if (!negative) {
        // The minimum has no positive counterpart: "2147483648" is refused for 32 bits, while
        // "-2147483648" is accepted.
        if (value == lowest)
            return std::nullopt;
        value = static_cast<I>(-value);
    }
    return value;
}

} // namespace

std::string FormatInt(std::int64_t value) { return std::to_string(value); }

std::string FormatFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also ends here, so its sign is not stored.
    if (value == 0)
        return "0";
    // Seven significant digits of the float's exact value, correctly rounded.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    std::string text(buffer);
    auto ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    int exponent = std::atoi(text.c_str() + ePos + 1);
    bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits.push_back(c);
    // Trailing zeros go, so 1500, printed as 1.500000e+03, leaves the digits "15" with exponent 3.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string result = negative ? "-" : "";
    // Exponents from -4 to 6 give plain notation. 12345678 has exponent 7 and becomes
    // "1.234568E+07", its exponent padded to two digits.
    if (exponent >= 7 || exponent < -4) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) {
            result += '.';
            result.append(digits, 1);
        }
        result += 'E';
        result += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            result += '0';
        result += std::to_string(magnitude);
    } else if (exponent < 0) {
        result += "0.";
        // 0.001 has digit "1" and exponent -3, so two zeros follow the point.
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
    } else {
        auto intLength = static_cast<std::size_t>(exponent + 1);
        // With exponent 3 four integer digits are needed, so "15" is padded to "1500". With
        // exponent 1, "125" is split into "12.5".
        if (digits.size() <= intLength) {
            result += digits;
            result.append(intLength - digits.size(), '0');
        } else {
            result += digits.substr(0, intLength) + "." + digits.substr(intLength);
        }
    }
    return result;
}

std::optional<std::int32_t> TryParseInt32(std::string_view text) { return TryParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> TryParseInt64(std::string_view text) { return TryParseInteger<std::int64_t>(text); }

std::optional<float> TryParseFloat(std::string_view text) {
    text = TrimSpaces(text);
    if (text.empty())
        return std::nullopt;
    std::string_view body = text;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // The words match in exact case only, and a sign before NaN is accepted but has no effect.
    if (body == "NaN")
        return std::numeric_limits<float>::quiet_NaN();
    if (body == "Infinity")
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    // Digits, an optional point with digits, an optional exponent; nothing else (strtof alone
    // would also take hexadecimal and "inf").
    std::size_t i = 0, intDigits = 0, fracDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
        ++i, ++intDigits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, ++fracDigits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, a lone "." does not.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    // strtof needs a terminated string, which a view does not promise. A number too large for a
    // float comes back as infinity, not as none, unlike an integer overflow.
    std::string copy(text);
    errno = 0;
    float value = std::strtof(copy.c_str(), nullptr);
    return value;
}

float ParseFloat(std::string_view text) {
    if (auto value = TryParseFloat(text))
        return *value;
    throw FormatError("Input string was not in a correct format: \"" + std::string(text) + "\"");
}

std::int32_t ParseInt32(std::string_view text) {
    if (auto value = TryParseInt32(text))
        return *value;
    throw FormatError("Input string was not in a correct format: \"" + std::string(text) + "\"");
}

} // namespace Kovrel::Serialization::NumberText
