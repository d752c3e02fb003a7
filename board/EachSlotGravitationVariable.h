#pragma once

#include "board/ContentInfoVariable.h"
#include "platform/SideFlags.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"

// The gravity table of a level design: for each slot coordinate, the straight sides toward which
// a chip in that slot falls (Right, Left, Top, Bottom; slanted flags have no effect). Stored as two
// parallel lists, "directionKeys" and "directionValues". The level editor keeps it in step when it
// moves or removes a slot.
namespace KMatchThree::Core {

class EachSlotGravitationVariable final : public ContentInfoVariable, public IFieldSensitiveVariable {
public:
    Kovrel::OrderedMap<Platform::GridPoint, Platform::SideFlags> directions;

    // The entry of `from` goes to `to` (replacing one there); nothing without an entry or when
    // both are the same slot.
    void MoveSlot(Platform::GridPoint from, Platform::GridPoint to) override;
    void RemoveSlot(Platform::GridPoint coordinate) override;

    // "directionKeys" (the coordinates in map order) and "directionValues" (their flags).
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // The map becomes the pairs of the two lists as far as the shorter one goes; a later pair
    // replaces an earlier one of the same coordinate.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
