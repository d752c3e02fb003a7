/*
 * Stores and restores the lives state under one key per field; a field added to one method needs
 * the same key and place in the other, or it is lost between sessions.
 */
#include "meta/LifeSystemData.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Features {

void LifeSystemData::Serialize(Serialization::Writer& writer) const {
    writer.Write("count", count);
    writer.Write("lifeLock", lifeLock);
    writer.Write("lastBurn", lastBurn);
    writer.Write("infiniteLifeEnd", infiniteLifeEnd);
}

void LifeSystemData::Deserialize(Serialization::Reader& reader) {
    reader.Read("count", count);
    reader.Read("lifeLock", lifeLock);
    reader.Read("lastBurn", lastBurn);
    reader.Read("infiniteLifeEnd", infiniteLifeEnd);
}

} // namespace Kovrel::Features
