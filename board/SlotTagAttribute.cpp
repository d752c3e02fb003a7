/*
 * Maps an index to a fixed colour; the attribute's constructor uses it for both symbol and
 * background, so reordering the table changes the colour behind indices already in use.
 */
#include "board/SlotTagAttribute.h"

#include <array>

namespace KMatchThree::Core {

Platform::Color SlotTagAttribute::GetColor(int index) {
    static constexpr std::array<Platform::Color, 16> table{
        Platform::Color(0, 0, 0),
        Platform::Color(0, 0, 0.5f),
        Platform::Color(0, 0.5f, 0),
        Platform::Color(0, 0.5f, 0.5f),
        Platform::Color(0.5f, 0, 0),
        Platform::Color(0.5f, 0, 0.5f),
        Platform::Color(0.5f, 0.46f, 0.008f),
        Platform::Color(0.5f, 0.5f, 0.5f),
        Platform::Color(0.25f, 0.25f, 0.25f),
        Platform::Color(0, 0, 1),
        Platform::Color(0, 1, 0),
        Platform::Color(0, 1, 1),
        Platform::Color(1, 0, 0),
        Platform::Color(1, 0, 1),
        Platform::Color(1, 0.92156863f, 0.015686275f),
        Platform::Color(1, 1, 1),
    };
    // Tested before the cast, which would turn -1 into a huge unsigned value. Index 15 is the last
    // row, and 16 already gives alpha 0.
    if (index < 0 || index >= static_cast<int>(table.size())) return Platform::Color(0, 0, 0, 0);
    return table[static_cast<std::size_t>(index)];
}

} // namespace KMatchThree::Core
