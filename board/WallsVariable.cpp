/*
 * Edits and stores the walls of a level design through one ordered map from cell to wall flags.
 * Serialize splits the map into two lists in which a cell and its flags share an index, and
 * Deserialize joins them again by that index.
 */
#include "board/WallsVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <vector>

namespace KMatchThree::Core {

using Kovrel::Utilities::OrientationLine;
using Platform::GridPoint;

void WallsVariable::MoveSlot(GridPoint from, GridPoint to) {
    // Moving an entry onto itself must not lose it.
    if (from == to)
        return;
    const OrientationLine* found = orientations.Find(from);
    if (!found)
        return;
    // Copied out before Set changes the map, so nothing below reads through the pointer that Find
    // gave.
    OrientationLine value = *found;
    orientations.Set(to, value);
    orientations.Remove(from);
}

void WallsVariable::RemoveSlot(GridPoint coordinate) { orientations.Remove(coordinate); }

void WallsVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    std::vector<GridPoint> keys;
    std::vector<int> values;
    for (auto& [coordinate, flags] : orientations) {
        keys.push_back(coordinate);
        values.push_back(static_cast<int>(flags));
    }
    writer.Write("orientationKeys", keys);
    writer.Write("orientationValues", values);
}

void WallsVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    std::vector<GridPoint> keys = reader.ReadCollection<GridPoint>("orientationKeys").ToList();
    std::vector<int> values = reader.ReadCollection<int>("orientationValues").ToList();
    orientations.Clear();
    // Three keys with two values restore two cells; the third key is dropped.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        orientations.Set(keys[i], static_cast<OrientationLine>(values[i]));
}

} // namespace KMatchThree::Core
