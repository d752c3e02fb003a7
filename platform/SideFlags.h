#pragma once

#include "utility/GridPoint.h"
#include "utility/Vector.h"

#include <array>
#include <string>
#include <vector>

// The eight directions of the grid as flags, so that a value can also hold a set of sides
// (gravity directions, present neighbours, wall corners). Gravity, bombs, walls and renderers
// walk them in the counter-clockwise ring order Right, TopRight, Top, TopLeft, Left,
// BottomLeft, Bottom, BottomRight. Stored as the integer of the flags.
namespace Platform {

enum class SideFlags : int {
    Null = 0,
    Right = 1,
    Left = 2,
    Top = 4,
    Bottom = 8,
    TopRight = 16,
    TopLeft = 32,
    BottomRight = 64,
    BottomLeft = 128,
};

constexpr SideFlags operator|(SideFlags a, SideFlags b) {
    return static_cast<SideFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr SideFlags operator&(SideFlags a, SideFlags b) {
    return static_cast<SideFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr SideFlags operator^(SideFlags a, SideFlags b) {
    return static_cast<SideFlags>(static_cast<int>(a) ^ static_cast<int>(b));
}
// Only the eight sides are complemented.
constexpr SideFlags operator~(SideFlags a) { return static_cast<SideFlags>(~static_cast<int>(a) & 255); }
inline SideFlags& operator|=(SideFlags& a, SideFlags b) { return a = a | b; }
inline SideFlags& operator&=(SideFlags& a, SideFlags b) { return a = a & b; }

// The operations on sides: the ring, rotation, mirroring, angles and grid steps.
class Sides {
public:
    // The ring order, which is also the order in which all eight sides are walked.
    static const std::array<SideFlags, 8>& All();
    // Right, Top, Left, Bottom.
    static const std::array<SideFlags, 4>& Straight();
    // TopRight, TopLeft, BottomLeft, BottomRight.
    static const std::array<SideFlags, 4>& Slanted();

    // True when `flags` holds every side of `side` (Null is held by nothing).
    static bool Has(SideFlags flags, SideFlags side) {
        return side != SideFlags::Null && (flags & side) == side;
    }
    // Exactly one of the eight sides.
    static bool IsSingle(SideFlags side);
    static bool IsStraight(SideFlags side);
    static bool IsSlanted(SideFlags side);

    // The place of a single side on the ring (Right 0 .. BottomRight 7); Null counts as Right;
    // -1 for a set of several sides.
    static int RingIndex(SideFlags side);
    // Moves `steps` places along the ring, counter-clockwise for positive steps and clockwise
    // for negative ones; Null counts as Right. A set of sides turns each of its sides.
    static SideFlags Rotate(SideFlags side, int steps);
    // The opposite side; a set mirrors each of its sides; Null stays Null (it has no opposite).
    static SideFlags Mirror(SideFlags side);
    // Degrees counter-clockwise from Right: 45 per ring step; Null counts as Right (0). A set of
    // several sides has no angle of its own and gives 0.
    static float Angle(SideFlags side);

    // The grid step towards the side (Right +X, Top +Y); Null is (0, 0); a set adds the steps
    // of its sides.
    static GridPoint Offset(SideFlags side);
    // The same step as a world vector, (±1, ±1) for a slanted side.
    static Vector2 Direction(SideFlags side);
    // The side whose step has the signs of `offset`; Null for (0, 0) and for the null point.
    static SideFlags FromOffset(GridPoint offset);

    // The single sides of a set, in ring order.
    static std::vector<SideFlags> Split(SideFlags flags);
    // "Right", "Null", or the names of a set's sides in ring order joined by ", ".
    static std::string ToString(SideFlags flags);
};

} // namespace Platform
