#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Culture-free number texts of stored data: integers in plain decimal, floats in the general
// format with 7 significant digits ("0.3333333", "1.234568E+07", "NaN", "Infinity").
namespace Kovrel::Serialization::NumberText {

std::string FormatInt(std::int64_t value);
std::string FormatFloat(float value);

// Accepts white space around the digits and a leading sign; none on anything else or overflow.
std::optional<std::int32_t> TryParseInt32(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);
// Accepts white space around, a sign, '.', an exponent and the words NaN, Infinity, -Infinity.
std::optional<float> TryParseFloat(std::string_view text);
// As TryParseFloat, raising a format error for a bad text.
float ParseFloat(std::string_view text);
std::int32_t ParseInt32(std::string_view text);

} // namespace Kovrel::Serialization::NumberText
