#pragma once

// The orientation of a line on the grid as flags, so that one cell can hold both of its walls:
// Horizontal is the wall on the cell's left edge, Vertical the one on its bottom edge (the names
// follow the direction in which chips are stopped, not the drawn line). Stored as the integer of
// the flags.
namespace Kovrel::Utilities {

enum class OrientationLine : int {
    None = 0,
    Horizontal = 2,
    Vertical = 4,
};

constexpr OrientationLine operator|(OrientationLine a, OrientationLine b) {
    return static_cast<OrientationLine>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr OrientationLine operator&(OrientationLine a, OrientationLine b) {
    return static_cast<OrientationLine>(static_cast<int>(a) & static_cast<int>(b));
}
inline OrientationLine& operator|=(OrientationLine& a, OrientationLine b) { return a = a | b; }

// True when `flags` holds every flag of `line` (None is held by nothing).
constexpr bool HasLine(OrientationLine flags, OrientationLine line) {
    return line != OrientationLine::None && (flags & line) == line;
}

} // namespace Kovrel::Utilities
