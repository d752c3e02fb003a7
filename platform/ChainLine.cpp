#include "platform/ChainLine.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void ChainLine::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("tilingLength", tilingLength);
}

void ChainLine::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("tilingLength", tilingLength);
}

} // namespace Platform
