/*
 * Stores an asset's name and reads it back, the name being half of its catalogue key.
 */
#include "platform/Asset.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void Asset::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("name", name); }

void Asset::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("name", name); }

} // namespace Platform
