#pragma once

#include "board/ContentInfoVariable.h"
#include "board/OrientationLine.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"

// The wall layout of a level design: for each cell, the walls on its left edge (Horizontal) and
// on its bottom edge (Vertical). Stored as two parallel lists, "orientationKeys" and
// "orientationValues". The level editor keeps it in step when it moves or removes a slot.
namespace KMatchThree::Core {

class WallsVariable final : public ContentInfoVariable, public IFieldSensitiveVariable {
public:
    Kovrel::OrderedMap<Platform::GridPoint, Kovrel::Utilities::OrientationLine> orientations;

    // The entry of `from` goes to `to` (replacing one there); nothing without an entry or when
    // both are the same cell.
    void MoveSlot(Platform::GridPoint from, Platform::GridPoint to) override;
    void RemoveSlot(Platform::GridPoint coordinate) override;

    // "orientationKeys" (the cells in map order) and "orientationValues" (their flags).
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // The map becomes the pairs of the two lists as far as the shorter one goes; a later pair
    // replaces an earlier one of the same cell.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
