/*
 * Defines the shared colour constants, and the text and stored forms of a colour. In both forms
 * the ID appears for known colours alone, in line with equality, which ignores it for the other
 * kinds.
 */
#include "board/ItemColorInfo.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

const ItemColorInfo ItemColorInfo::Unknown{ItemColor::KnownRandom, 0};
const ItemColorInfo ItemColorInfo::None{ItemColor::None, 0};
const ItemColorInfo ItemColorInfo::Universal{ItemColor::Universal, 0};
const std::array<int, 10> ItemColorInfo::IDs{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

const char* ItemColorName(ItemColor color) {
    switch (color) {
    case ItemColor::None:
        return "None";
    case ItemColor::KnownRandom:
        return "KnownRandom";
    case ItemColor::Known:
        return "Known";
    case ItemColor::Universal:
        return "Universal";
    }
    // Reached for a value outside the enum, which a cast can produce.
    return "Unknown";
}

std::string ItemColorInfo::ToString() const {
    // Known colour 3 gives "Known_3"; Universal gives just "Universal".
    if (type == ItemColor::Known)
        return std::string(ItemColorName(type)) + "_" + std::to_string(ID);
    return ItemColorName(type);
}

void ItemColorInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("t", type);
    if (type == ItemColor::Known)
        writer.Write("ID", ID);
}

void ItemColorInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    // The kind must be read first, as it decides whether an ID is read; for other kinds ID keeps
    // its earlier value.
    reader.Read("t", type);
    if (type == ItemColor::Known)
        reader.Read("ID", ID);
}

} // namespace KMatchThree::Core
