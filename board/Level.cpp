/*
 * Writes and reads the level record by key, filtering on both sides. Saving drops slot
 * descriptions that the field cannot use, while loading checks the size first, skips null list
 * entries and binds the layers at the end. A key that is missing leaves the member's current value
 * in place.
 */
#include "board/Level.h"

#include "board/ContentInfo.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"

#include <unordered_set>

namespace KMatchThree::Core {

namespace {

// The stored list under the key, without the children that failed to read or were empty; none
// when the key is missing, so the list in memory stays as it is.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ReadList(Kovrel::Serialization::Reader& reader,
                                                        const char* key) {
    // An absent key and a stored empty list differ: the first gives no value and keeps the old
    // list, the second gives an empty list that replaces it.
    if (!reader.FindEntry(key))
        return std::nullopt;
    std::vector<std::shared_ptr<T>> list;
    for (auto& item : reader.ReadCollection<std::shared_ptr<T>>(key))
        if (item)
            list.push_back(std::move(item));
    return list;
}

} // namespace

void Level::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("size", size);
    writer.Write("gamePlay", gamePlay);
    writer.Write("physic", physic);
    writer.Write("seed", randomSeed);
    writer.Write("layers", layers);
    // Slots outside the field and second descriptions of one cell stay in memory, unstored.
    std::vector<std::shared_ptr<SlotInfo>> stored;
    // insert reports false for a coordinate already present, so the first description wins. In a
    // 6x6 field, a slot at (6, 0) is left out, since x ends at 5.
    std::unordered_set<Platform::GridPoint> taken;
    auto area = Area();
    for (auto& slot : slots)
        if (slot && area.Contains(slot->coordinate) && taken.insert(slot->coordinate).second)
            stored.push_back(slot);
    writer.Write("slots", stored);
    writer.Write("extensions", extensions);
}

void Level::Deserialize(Kovrel::Serialization::Reader& reader) {
    // FindEntry brings in the case where the key exists but its value could not be read; without
    // the key, the current size is kept unchecked. A size of 0x6 is refused, 1024x1 passes.
    if (reader.Read("size", size) || reader.FindEntry("size"))
        if (size.IsNull() || size.x < minSize || size.y < minSize || size.x > maxStoredSize || size.y > maxStoredSize)
            throw Kovrel::OutOfRangeError("The level size " + (size.IsNull() ? std::string("null") :
                                          std::to_string(size.x) + "x" + std::to_string(size.y)) +
                                          " is outside " + std::to_string(minSize) + "x" + std::to_string(minSize) +
                                          " to " + std::to_string(maxStoredSize) + "x" +
                                          std::to_string(maxStoredSize) + "; the level is not read");
    reader.Read("gamePlay", gamePlay);
    reader.Read("physic", physic);
    reader.Read("seed", randomSeed);
    if (auto read = ReadList<SlotInfo>(reader, "slots"))
        slots = std::move(*read);
    if (auto read = ReadList<ContentInfo>(reader, "extensions"))
        extensions = std::move(*read);
    if (auto read = ReadList<SlotLayerBase>(reader, "layers"))
        layers = std::move(*read);
    // Runs even when no "layers" key was stored, so layers kept from memory are also resolved
    // against the new slots.
    for (auto& layer : layers)
        layer->Initialize(*this);
}

} // namespace KMatchThree::Core
