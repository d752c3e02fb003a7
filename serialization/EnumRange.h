#pragma once

// The range of stored values an enumeration accepts. An enumeration declares it with a function
// found by argument-dependent lookup beside it, such as
//     friend constexpr Kovrel::Serialization::EnumRange StoredEnumRange(Kind) { return {Linear, Last}; }
// An enumeration without a fixed underlying type must declare one (any other value would be
// undefined behaviour); one with a fixed type accepts every value of that type unless it declares
// a narrower range. A stored value outside the range reads as the default and is logged.
namespace Kovrel::Serialization {

struct EnumRange {
    long long min;
    long long max;
};

} // namespace Kovrel::Serialization
