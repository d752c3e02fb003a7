#pragma once

#include "serialization/ISerializable.h"
#include "utility/GridPoint.h"
#include "utility/IDefault.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Named selections of a level's slot descriptions. The first default layer of a level decides
// which slots a new field has; the layers node of the level script shows and hides the slots of
// other layers on a running field.
namespace KMatchThree::Core {

class Level;
class SlotInfo;

class SlotLayerBase : public Kovrel::Serialization::ISerializable, public Kovrel::Utilities::IDefault {
public:
    std::optional<std::string> ID;
    bool isDefault = false;

    bool IsDefault() const override { return isDefault; }

    // Resolves the layer against the level's slot descriptions; nothing in the base.
    virtual void Initialize(const Level& level);
    virtual bool Contains(const Level& level, const SlotInfo& slotInfo) const = 0;
    virtual bool Contains(const Level& level, Platform::GridPoint coordinate) const = 0;

    // The level's slot descriptions that the layer contains, in the level's order.
    std::vector<std::shared_ptr<SlotInfo>> GetSlots(const Level& level) const;

    // "ID", then "default" only for the default layer.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A missing "default" reads as false.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// The whole rectangle of the level.
class AllSlotsLayer final : public SlotLayerBase {
public:
    bool Contains(const Level& level, const SlotInfo& slotInfo) const override;
    bool Contains(const Level& level, Platform::GridPoint coordinate) const override;
};

// An explicit selection of slot descriptions. It is stored as coordinates; from reading until
// Initialize it holds those coordinates and no selection, afterwards the descriptions they name.
class SlotLayer final : public SlotLayerBase {
public:
    // The resolved selection.
    std::vector<std::shared_ptr<SlotInfo>> slots;
    // The stored selection, kept until Initialize.
    std::vector<Platform::GridPoint> coordinates;

    // The selection becomes the level's descriptions whose coordinate the layer names, in the
    // level's order; the stored coordinates are then cleared. A resolved layer resolves again by
    // the coordinates of its selection.
    void Initialize(const Level& level) override;
    // Whether that very description is in the selection.
    bool Contains(const Level& level, const SlotInfo& slotInfo) const override;
    // Whether a description of the selection has the coordinate.
    bool Contains(const Level& level, Platform::GridPoint coordinate) const override;
    void SetSelection(std::vector<std::shared_ptr<SlotInfo>> selection);

    // The base keys, then "coordinates": of the selection once resolved, the stored ones before.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    bool resolved = false;
};

} // namespace KMatchThree::Core
