/*
 * Converts between side flags, ring positions and grid steps through tables that share one index.
 * Rotation and angles are arithmetic on that index, while sets are handled by visiting each ring
 * entry they hold.
 */
#include "platform/SideFlags.h"

namespace Platform {

namespace {

// The flag values do not follow the ring (Left is 2, Top is 4), so the order lives here. Entry i
// of steps and names must describe entry i of ring.
constexpr std::array<SideFlags, 8> ring{SideFlags::Right,   SideFlags::TopRight,   SideFlags::Top,
                                        SideFlags::TopLeft, SideFlags::Left,       SideFlags::BottomLeft,
                                        SideFlags::Bottom,  SideFlags::BottomRight};
constexpr std::array<GridPoint, 8> steps{GridPoint(1, 0),   GridPoint(1, 1),   GridPoint(0, 1),
                                         GridPoint(-1, 1),  GridPoint(-1, 0),  GridPoint(-1, -1),
                                         GridPoint(0, -1),  GridPoint(1, -1)};
constexpr std::array<const char*, 8> names{"Right", "TopRight", "Top",    "TopLeft",
                                           "Left",  "BottomLeft", "Bottom", "BottomRight"};

// The remainder of a negative number is negative or zero in C++, hence the added 8: -2 becomes 6.
int Wrap(int index) { return ((index % 8) + 8) % 8; }

} // namespace

const std::array<SideFlags, 8>& Sides::All() { return ring; }

const std::array<SideFlags, 4>& Sides::Straight() {
    static constexpr std::array<SideFlags, 4> straight{SideFlags::Right, SideFlags::Top, SideFlags::Left,
                                                       SideFlags::Bottom};
    return straight;
}

const std::array<SideFlags, 4>& Sides::Slanted() {
    static constexpr std::array<SideFlags, 4> slanted{SideFlags::TopRight, SideFlags::TopLeft,
                                                      SideFlags::BottomLeft, SideFlags::BottomRight};
    return slanted;
}

bool Sides::IsSingle(SideFlags side) {
    int value = static_cast<int>(side);
    // A power of two shares no bit with the number below it: 16 & 15 is 0, but 48 & 47 is 32.
    return value > 0 && value <= 128 && (value & (value - 1)) == 0;
}

bool Sides::IsStraight(SideFlags side) {
    return side == SideFlags::Right || side == SideFlags::Top || side == SideFlags::Left || side == SideFlags::Bottom;
}

bool Sides::IsSlanted(SideFlags side) {
    return side == SideFlags::TopRight || side == SideFlags::TopLeft || side == SideFlags::BottomLeft ||
           side == SideFlags::BottomRight;
}

int Sides::RingIndex(SideFlags side) {
    if (side == SideFlags::Null)
        return 0;
    for (int i = 0; i < 8; ++i)
        if (ring[i] == side)
            return i;
    return -1;
}

SideFlags Sides::Rotate(SideFlags side, int stepCount) {
    // RingIndex gives -1 for a set, so only Null and single sides may take this path. TopRight by
    // -3 is 1 - 3 = -2, wrapped to 6, Bottom.
    if (side == SideFlags::Null || IsSingle(side))
        return ring[Wrap(RingIndex(side) + stepCount % 8)];
    SideFlags result = SideFlags::Null;
    // Right and Top by 1 become TopRight and TopLeft. Reducing the step count first keeps the sum
    // from overflowing.
    for (SideFlags single : Split(side))
        result |= ring[Wrap(RingIndex(single) + stepCount % 8)];
    return result;
}

// Null is caught here because Rotate would take it for Right and answer Left.
SideFlags Sides::Mirror(SideFlags side) { return side == SideFlags::Null ? SideFlags::Null : Rotate(side, 4); }

float Sides::Angle(SideFlags side) {
    int index = RingIndex(side);
    return index < 0 ? 0.0f : 45.0f * static_cast<float>(index);
}

GridPoint Sides::Offset(SideFlags side) {
    GridPoint offset(0, 0);
    // Right with Top sums to (1, 1), the same as TopRight alone; opposite sides cancel out.
    for (int i = 0; i < 8; ++i)
        if (Has(side, ring[i]))
            offset = offset + steps[i];
    return offset;
}

Vector2 Sides::Direction(SideFlags side) {
    GridPoint offset = Offset(side);
    return {static_cast<float>(offset.x), static_cast<float>(offset.y)};
}

SideFlags Sides::FromOffset(GridPoint offset) {
    if (offset.IsNull())
        return SideFlags::Null;
    // Only the signs count, not the slope: (5, -2) becomes (1, -1), BottomRight.
    GridPoint sign((offset.x > 0) - (offset.x < 0), (offset.y > 0) - (offset.y < 0));
    for (int i = 0; i < 8; ++i)
        if (steps[i] == sign)
            return ring[i];
    return SideFlags::Null;
}

std::vector<SideFlags> Sides::Split(SideFlags flags) {
    std::vector<SideFlags> sides;
    for (SideFlags side : ring)
        if (Has(flags, side))
            sides.push_back(side);
    return sides;
}

std::string Sides::ToString(SideFlags flags) {
    if (flags == SideFlags::Null)
        return "Null";
    std::string text;
    for (int i = 0; i < 8; ++i)
        if (Has(flags, ring[i])) {
            if (!text.empty())
                text += ", ";
            text += names[i];
        }
    // Bits beyond the eight sides are printed as a number, so 257 reads "Right, 256".
    int unknown = static_cast<int>(flags) & ~255;
    if (unknown != 0)
        text += (text.empty() ? "" : ", ") + std::to_string(unknown);
    return text;
}

} // namespace Platform
