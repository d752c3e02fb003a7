/*
 * Declares one packer for each kind of scalar, each pairing a PackValue that writes text with an
 * UnpackValue that parses an entry's text. IsSuitable ties a packer to its C++ types by exact
 * match, except for enumerations, which are all taken by EnumPacker. The packers hold no state;
 * all their functions are static. Most reads turn bad text into a fallback value, and the
 * enumeration read also checks the number against a range before casting it.
 */
#pragma once

#include "serialization/EnumRange.h"
#include "serialization/NumberText.h"
#include "serialization/ValuePacker.h"
#include "utility/DateTime.h"
#include "utility/Errors.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

// Numbers, flags, texts, enumerations, dates and time spans.
namespace Kovrel::Serialization {

struct IntPacker : ValuePacker<IntPacker> {
    static constexpr const char* Name = "IntPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, std::int32_t>;
    static void PackValue(std::int32_t value, Writer& writer);
    // The type_identity argument carries no data; it selects the result type. A text that does not
    // parse gives 0, so the result alone cannot tell a bad entry from a stored 0.
    static std::int32_t UnpackValue(const Reader::Entry& entry, std::type_identity<std::int32_t>) {
        return NumberText::TryParseInt32(TextOf(entry)).value_or(0);
    }
};

struct BytePacker : ValuePacker<BytePacker> {
    static constexpr const char* Name = "BytePacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, std::uint8_t>;
    static void PackValue(std::uint8_t value, Writer& writer);
    static std::uint8_t UnpackValue(const Reader::Entry& entry, std::type_identity<std::uint8_t>);
};

struct LongPacker : ValuePacker<LongPacker> {
    static constexpr const char* Name = "LongPacker";
    // std::int64_t is one of these two types depending on the platform, and they stay distinct
    // even where they have the same size, so both are named.
    template <class X>
    static constexpr bool IsSuitable = std::is_same_v<X, long> || std::is_same_v<X, long long>;
    static void PackValue(std::int64_t value, Writer& writer);
    template <class X> static X UnpackValue(const Reader::Entry& entry, std::type_identity<X>) {
        return static_cast<X>(NumberText::TryParseInt64(TextOf(entry)).value_or(0));
    }
};

struct FloatPacker : ValuePacker<FloatPacker> {
    static constexpr const char* Name = "FloatPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, float>;
    static void PackValue(float value, Writer& writer);
    // There is no fallback at this level, unlike in the integer packers: whatever ParseFloat does
    // with a bad text is the outcome.
    static float UnpackValue(const Reader::Entry& entry, std::type_identity<float>) {
        return NumberText::ParseFloat(TextOf(entry));
    }
};

struct StringPacker : ValuePacker<StringPacker> {
    static constexpr const char* Name = "StringPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, std::string>;
    static void PackValue(const std::string& value, Writer& writer);
    // The result is an owning copy, since an entry's text lives only as long as the tree it
    // belongs to.
    static std::string UnpackValue(const Reader::Entry& entry, std::type_identity<std::string>) {
        return std::string(TextOf(entry));
    }
};

struct BoolPacker : ValuePacker<BoolPacker> {
    static constexpr const char* Name = "BoolPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, bool>;
    static void PackValue(bool value, Writer& writer);
    // Only the exact text "1" is true; "true" and "01" read as false, with no error.
    static bool UnpackValue(const Reader::Entry& entry, std::type_identity<bool>) { return TextOf(entry) == "1"; }
};

// True when a call StoredEnumRange(e) compiles for the enumeration, normally a function found in
// the enumeration's own namespace. Its argument only selects the overload, so the range must
// depend on the type and not on the value.
template <class E> constexpr bool DeclaresEnumRange = requires(E e) {
    { StoredEnumRange(e) } -> std::convertible_to<EnumRange>;
};
// Only an enumeration with a fixed underlying type can be list-initialised from an integer.
template <class E> constexpr bool HasFixedUnderlyingType = requires { E{std::underlying_type_t<E>{}}; };

struct EnumPacker : ValuePacker<EnumPacker> {
    static constexpr const char* Name = "EnumPacker";
    template <class X> static constexpr bool IsSuitable = std::is_enum_v<X>;

    // Enumerations are stored as 32-bit integers whatever their underlying type. A value that does
    // not fit throws before anything is written: 3000000000 in an unsigned enumeration would
    // otherwise be stored as -1294967296.
    template <class E> static void PackValue(E value, Writer& writer) {
        auto raw = static_cast<std::underlying_type_t<E>>(value);
        bool fits;
        // Unsigned values are compared as unsigned, as a very large one would turn negative in a
        // long long and pass for a small number.
        if constexpr (std::is_unsigned_v<decltype(raw)>)
            fits = static_cast<unsigned long long>(raw) <= INT32_MAX;
        else
            fits = static_cast<long long>(raw) >= INT32_MIN && static_cast<long long>(raw) <= INT32_MAX;
        if (!fits)
            throw OutOfRangeError("Value was either too large or too small for an Int32.");
        PackInteger(static_cast<std::int32_t>(raw), writer);
    }
    // A bad text, or a value outside the enumeration's range, is logged and gives the
    // enumeration's default.
    template <class E> static E UnpackValue(const Reader::Entry& entry, std::type_identity<E>) {
        // Without a fixed underlying type, casting a number outside the enumeration's values is
        // undefined behaviour, and the limits of the underlying type may be wider than those
        // values. Such an enumeration therefore has to state its range.
        static_assert(DeclaresEnumRange<E> || HasFixedUnderlyingType<E>,
                      "an enumeration without a fixed underlying type must declare StoredEnumRange");
        try {
            // ParseInt32 is used here rather than the Try form, so that a bad text reaches the
            // handler below and is logged like a range error.
            std::int32_t value = NumberText::ParseInt32(TextOf(entry));
            EnumRange range = RangeOf<E>();
            // Both bounds are inclusive. With an std::uint8_t enumeration that declares no range,
            // 255 passes and 300 is refused, where a bare cast would have made it 44.
            if (value < range.min || value > range.max)
                throw OutOfRangeError("The value " + std::to_string(value) +
                                      (entry.key ? " of \"" + std::string(*entry.key) + "\"" : std::string()) +
                                      " is outside its enumeration's range " + std::to_string(range.min) + " to " +
                                      std::to_string(range.max) + "; it reads as the default");
            return static_cast<E>(value);
        } catch (...) {
            LogCurrentException();
            // This is the enumerator with value 0, or an unnamed 0 if there is none; it need not
            // lie within a declared range.
            return E{};
        }
    }

private:
    // A declared range wins over the limits of the underlying type, so an enumeration can narrow
    // what is accepted to the values it really has.
    template <class E> static constexpr EnumRange RangeOf() {
        if constexpr (DeclaresEnumRange<E>)
            return StoredEnumRange(E{});
        else {
            using U = std::underlying_type_t<E>;
            return {static_cast<long long>(std::numeric_limits<U>::min()),
                    static_cast<long long>(std::numeric_limits<U>::max())};
        }
    }
    static void PackInteger(std::int32_t value, Writer& writer);
    static void LogCurrentException();
};

struct DateTimePacker : ValuePacker<DateTimePacker> {
    static constexpr const char* Name = "DateTimePacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, DateTime>;
    static void PackValue(const DateTime& value, Writer& writer);
    static DateTime UnpackValue(const Reader::Entry& entry, std::type_identity<DateTime>);
};

struct TimeSpanPacker : ValuePacker<TimeSpanPacker> {
    static constexpr const char* Name = "TimeSpanPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, TimeSpan>;
    static void PackValue(const TimeSpan& value, Writer& writer);
    // Negative spans are accepted and no range is checked here, unlike for dates; a text that does
    // not parse gives a span of zero ticks.
    static TimeSpan UnpackValue(const Reader::Entry& entry, std::type_identity<TimeSpan>) {
        return TimeSpan{NumberText::TryParseInt64(TextOf(entry)).value_or(0)};
    }
};

} // namespace Kovrel::Serialization
