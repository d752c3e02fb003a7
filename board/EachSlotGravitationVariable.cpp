/*
 * Keeps a map from slot coordinate to fall directions in step with slot edits, and stores it as
 * two lists matched by index.
 */
#include "board/EachSlotGravitationVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <vector>

namespace KMatchThree::Core {

using Platform::GridPoint;
using Platform::SideFlags;

void EachSlotGravitationVariable::MoveSlot(GridPoint from, GridPoint to) {
    // Moving an entry onto itself must not lose it.
    if (from == to)
        return;
    const SideFlags* found = directions.Find(from);
    if (!found)
        return;
    // Copied before Set, because an insertion may move the map's storage and leave the pointer
    // dangling.
    SideFlags value = *found;
    directions.Set(to, value);
    directions.Remove(from);
}

void EachSlotGravitationVariable::RemoveSlot(GridPoint coordinate) { directions.Remove(coordinate); }

void EachSlotGravitationVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    std::vector<GridPoint> keys;
    std::vector<int> values;
    // Both lists are filled in the same pass, so index i names the same entry in each.
    for (auto& [coordinate, flags] : directions) {
        keys.push_back(coordinate);
        values.push_back(static_cast<int>(flags));
    }
    writer.Write("directionKeys", keys);
    writer.Write("directionValues", values);
}

void EachSlotGravitationVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    std::vector<GridPoint> keys = reader.ReadCollection<GridPoint>("directionKeys").ToList();
    std::vector<int> values = reader.ReadCollection<int>("directionValues").ToList();
    // Entries from before the read are dropped, not merged. Three keys with two values then give
    // two entries, and the third key is ignored.
    directions.Clear();
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        directions.Set(keys[i], static_cast<SideFlags>(values[i]));
}

} // namespace KMatchThree::Core
