/*
 * Decides which of a level's slots belong to a layer, and saves and loads that choice. The base
 * filters the level's slots through the virtual Contains, so a derived layer supplies just the
 * membership test. A SlotLayer fresh from Deserialize holds bare coordinates: until Initialize
 * runs, both its Contains tests search an empty list and answer false.
 */
#include "board/SlotLayerBase.h"

#include "board/Level.h"
#include "board/SlotInfo.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <unordered_set>

namespace KMatchThree::Core {

void SlotLayerBase::Initialize(const Level&) {}

std::vector<std::shared_ptr<SlotInfo>> SlotLayerBase::GetSlots(const Level& level) const {
    std::vector<std::shared_ptr<SlotInfo>> found;
    for (auto& slot : level.slots)
        if (slot && Contains(level, *slot))
            found.push_back(slot);
    return found;
}

void SlotLayerBase::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("ID", ID);
    if (isDefault)
        writer.Write("default", isDefault);
}

void SlotLayerBase::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("ID", ID);
    // Serialize leaves the key out for a non-default layer, so the flag is reset first and cannot
    // stay true from an earlier state.
    isDefault = false;
    reader.Read("default", isDefault);
}

bool AllSlotsLayer::Contains(const Level& level, const SlotInfo& slotInfo) const {
    return Contains(level, slotInfo.coordinate);
}

bool AllSlotsLayer::Contains(const Level& level, Platform::GridPoint coordinate) const {
    return level.Area().Contains(coordinate);
}

void SlotLayer::Initialize(const Level& level) {
    // A set of the wanted coordinates keeps a layer of many slots linear to resolve.
    std::unordered_set<Platform::GridPoint> wanted(coordinates.begin(), coordinates.end());
    // After the first call the coordinates are gone, so the wanted set is rebuilt from the
    // selection before that is cleared. With slots at (1,2) and (3,4) selected, another level's
    // descriptions at those points replace the old pointers; a point without a description there
    // drops out for good.
    if (resolved) {
        wanted.clear();
        for (auto& slot : slots)
            wanted.insert(slot->coordinate);
    }
    slots.clear();
    for (auto& slot : level.slots)
        if (slot && wanted.contains(slot->coordinate))
            slots.push_back(slot);
    coordinates.clear();
    resolved = true;
}

bool SlotLayer::Contains(const Level&, const SlotInfo& slotInfo) const {
    // Compares addresses: a copy with the same coordinate is not contained here, though the
    // coordinate overload accepts it.
    return std::any_of(slots.begin(), slots.end(), [&](auto& slot) { return slot.get() == &slotInfo; });
}

bool SlotLayer::Contains(const Level&, Platform::GridPoint coordinate) const {
    return std::any_of(slots.begin(), slots.end(),
                       [&](auto& slot) { return slot->coordinate == coordinate; });
}

void SlotLayer::SetSelection(std::vector<std::shared_ptr<SlotInfo>> selection) {
    // Nulls must go, because Initialize, Serialize and the coordinate test dereference the entries
    // unchecked.
    std::erase(selection, nullptr);
    slots = std::move(selection);
    coordinates.clear();
    resolved = true;
}

void SlotLayer::Serialize(Kovrel::Serialization::Writer& writer) const {
    SlotLayerBase::Serialize(writer);
    // Before resolution the slots are empty, so writing from them would lose a selection that was
    // loaded but not yet initialized.
    if (!resolved) {
        writer.Write("coordinates", coordinates);
        return;
    }
    std::vector<Platform::GridPoint> selected;
    for (auto& slot : slots)
        selected.push_back(slot->coordinate);
    writer.Write("coordinates", selected);
}

void SlotLayer::Deserialize(Kovrel::Serialization::Reader& reader) {
    SlotLayerBase::Deserialize(reader);
    coordinates = reader.ReadCollection<Platform::GridPoint>("coordinates").ToList();
    slots.clear();
    resolved = false;
}

} // namespace KMatchThree::Core
