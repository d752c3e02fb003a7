/*
 * Saves and restores the two settings that bombs add to a destroyable chip; the keys and their
 * order match in both methods, so they have to change together.
 */
#include "level/BombChipBase.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void BombChipBase::Serialize(Kovrel::Serialization::Writer& writer) const {
    DestroyableContent<Chip>::Serialize(writer);
    writer.Write("overlay", overlayID);
    writer.Write("activationType", activationType);
}

void BombChipBase::Deserialize(Kovrel::Serialization::Reader& reader) {
    DestroyableContent<Chip>::Deserialize(reader);
    reader.Read("overlay", overlayID);
    reader.Read("activationType", activationType);
}

} // namespace KMatchThree::Core
