/*
 * Pairs each engine value type with the code that writes it and reads it back. A packer applies
 * when its IsSuitable is true for the C++ type, compared exactly, so the type and not the text
 * decides the reading: "3x4" can be a grid point or a Vector2. Most packers handle a single text
 * through PackValue and UnpackValue; the gradient has its own Unpack, which reads nested keys into
 * a prepared object.
 */
#pragma once

#include "serialization/ValuePacker.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"
#include "utility/Span.h"
#include "utility/Vector.h"

#include <type_traits>

// The engine value kinds that stored data holds: grid points, vectors, rotations, colours,
// colour ranges, integer and float ranges and colour gradients.
namespace Kovrel::Serialization {

// The one packer here whose value spans several keys. Serialize and Deserialize work on a plain
// writer and reader and must agree on the key names.
struct GradientPacker : ValuePacker<GradientPacker> {
    static constexpr const char* Name = "GradientPacker";
    static constexpr bool Preset = true;
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::Gradient>;

    static void PackValue(const Platform::Gradient& value, Writer& writer);
    static void Serialize(const Platform::Gradient& value, Writer& writer);
    static void Deserialize(Platform::Gradient& value, Reader& reader);

    // Each read fills a gradient of its own, handed to the set-up callback before it is filled.
    template <class T> static bool Unpack(const Reader::Entry& entry, const Setup<T>& setup, T& out) {
        // Filled apart from out, so an exception during the read leaves out as it was.
        Platform::Gradient prepared;
        if (setup)
            setup(prepared);
        // This shared pointer has no owner and only points at the entry: it neither copies nor
        // frees it. The entry must therefore outlive the reader, which ends with this call.
        Reader reader(std::shared_ptr<const Reader::Entry>(std::shared_ptr<const Reader::Entry>(), &entry));
        Deserialize(prepared, reader);
        Nullable<T>::Assign(out, std::move(prepared));
        // There is no false result; a failed read can show only as an exception.
        return true;
    }
};

// Stores a range of integers such as "(3;7)". Reading puts the bounds in order, and an unreadable
// text is logged and gives the default range instead of an exception.
struct IntSpanPacker : ValuePacker<IntSpanPacker> {
    static constexpr const char* Name = "IntSpanPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::IntSpan>;
    static void PackValue(const Platform::IntSpan& value, Writer& writer);
    static Platform::IntSpan UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::IntSpan>);
};

// Follows the integer range's rules, with fractions and exponents allowed in the bounds:
// "(-0.5;1e3)" reads as -0.5 to 1000.
struct FloatSpanPacker : ValuePacker<FloatSpanPacker> {
    static constexpr const char* Name = "FloatSpanPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::FloatSpan>;
    static void PackValue(const Platform::FloatSpan& value, Writer& writer);
    static Platform::FloatSpan UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::FloatSpan>);
};

// Stores two colours as one run of eight numbers, with no mark between start and end; only the
// position tells them apart.
struct ColorRangePacker : ValuePacker<ColorRangePacker> {
    static constexpr const char* Name = "ColorRangePacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::ColorRange>;
    static void PackValue(const Platform::ColorRange& value, Writer& writer);
    static Platform::ColorRange UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::ColorRange>);
};

// Stores "x" and "y" joined by the letter x. A text without that letter throws a FormatError, so
// callers must be ready for it, unlike with the three- and four-part packers.
struct Vector2Packer : ValuePacker<Vector2Packer> {
    static constexpr const char* Name = "Vector2Packer";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::Vector2>;
    static void PackValue(const Platform::Vector2& value, Writer& writer);
    static Platform::Vector2 UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::Vector2>);
};

// Needs exactly three parts; any other count gives a default vector with no error or log entry.
struct Vector3Packer : ValuePacker<Vector3Packer> {
    static constexpr const char* Name = "Vector3Packer";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::Vector3>;
    static void PackValue(const Platform::Vector3& value, Writer& writer);
    static Platform::Vector3 UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::Vector3>);
};

// Stores the four components as they are; nothing is normalised on writing or reading.
struct QuaternionPacker : ValuePacker<QuaternionPacker> {
    static constexpr const char* Name = "QuaternionPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::Quaternion>;
    static void PackValue(const Platform::Quaternion& value, Writer& writer);
    static Platform::Quaternion UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::Quaternion>);
};

// Stores whole coordinates as in "3x4" and the null point as "null", so both kinds survive a round
// trip.
struct GridPointPacker : ValuePacker<GridPointPacker> {
    static constexpr const char* Name = "GridPointPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::GridPoint>;
    static void PackValue(const Platform::GridPoint& value, Writer& writer);
    static Platform::GridPoint UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::GridPoint>);
};

// Stores red, green, blue and alpha as four whole numbers. Its ToByteForm is public because
// ColorRangePacker writes its components with it too, which keeps the two forms alike.
struct ColorPacker : ValuePacker<ColorPacker> {
    static constexpr const char* Name = "ColorPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, Platform::Color>;
    static void PackValue(const Platform::Color& value, Writer& writer);
    static Platform::Color UnpackValue(const Reader::Entry& entry, std::type_identity<Platform::Color>);

    // A component times 255 in float arithmetic, to the nearest integer with halves to even; not clamped.
    static int ToByteForm(float component);
};

} // namespace Kovrel::Serialization
