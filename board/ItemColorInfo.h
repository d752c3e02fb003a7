#pragma once

#include "serialization/ISerializable.h"

#include <array>
#include <string>

// A chip colour: a kind and, for known colours, a colour ID (an index into the level's palette).
// Matching compares these values only; what a colour looks like is the palette's business.
namespace KMatchThree::Core {

enum class ItemColor { None = -1, KnownRandom = 0, Known = 1, Universal = 2 };

class ItemColorInfo final : public Kovrel::Serialization::ISerializable {
public:
    ItemColor type = ItemColor::KnownRandom;
    int ID = 0;

    ItemColorInfo() = default;
    ItemColorInfo(ItemColor type, int id) : type(type), ID(id) {}
    ItemColorInfo(const ItemColorInfo&) = default;
    ItemColorInfo& operator=(const ItemColorInfo&) = default;

    static const ItemColorInfo Unknown;
    static const ItemColorInfo None;
    static const ItemColorInfo Universal;
    // The ten design colours 0..9.
    static const std::array<int, 10> IDs;

    static ItemColorInfo ByID(int colorID) { return {ItemColor::Known, colorID}; }

    bool IsKnown() const { return type == ItemColor::KnownRandom || type == ItemColor::Known; }
    bool IsMatchableColor() const { return type == ItemColor::Known || type == ItemColor::Universal; }
    bool IsMatchWith(int colorID) const {
        return type == ItemColor::Universal || (type == ItemColor::Known && ID == colorID);
    }
    bool IsMatchWith(const ItemColorInfo& other) const {
        return IsMatchableColor() && other.IsMatchableColor() &&
               (type == ItemColor::Universal || other.type == ItemColor::Universal || ID == other.ID);
    }

    // Same kind, and for known colours the same ID; the ID of other kinds does not count.
    bool operator==(const ItemColorInfo& other) const {
        return type == other.type && (type != ItemColor::Known || ID == other.ID);
    }
    bool operator!=(const ItemColorInfo& other) const { return !(*this == other); }

    std::string ToString() const;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

const char* ItemColorName(ItemColor color);

} // namespace KMatchThree::Core
