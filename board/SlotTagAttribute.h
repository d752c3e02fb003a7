#pragma once

#include "utility/Color.h"
#include "utility/TypeCatalog.h"

// The colour mark of a content kind in the level editor: a symbol colour on a background colour,
// each picked from a table of sixteen. Attached to the kind's class in the type catalogue; nothing
// in play reads it.
namespace KMatchThree::Core {

class SlotTagAttribute final : public Kovrel::Utilities::Attribute {
public:
    // Colours by table index; an index outside 0..15 gives transparent black.
    SlotTagAttribute(int colorIndex, int backgroundIndex, int priority = 0)
        : priority(priority), color(GetColor(colorIndex)), background(GetColor(backgroundIndex)) {}

    int priority = 0;
    Platform::Color color;
    Platform::Color background;

    Platform::Color GetSymbolColor() const { return color; }
    Platform::Color GetBackgroundColor() const { return background; }

    // Black, dark blue, dark green, dark cyan, dark red, dark magenta, dark yellow, gray, dark
    // gray, blue, green, cyan, red, magenta, yellow, white.
    static Platform::Color GetColor(int index);
};

} // namespace KMatchThree::Core
