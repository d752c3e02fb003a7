/*
 * Each variable moves one value between its field and one fixed key of the block it is handed.
 */
#include "board/ContentInfoVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void CountVariable::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("count", value); }

void CountVariable::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("count", value); }

void ColoredVariable::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("info", info); }

void ColoredVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    // Reset before the read: a missing key leaves the field untouched, so a colour from an earlier
    // read would otherwise survive.
    info = ItemColorInfo::Unknown;
    reader.Read("info", info);
}

void LayeredVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("layers", count);
}

void LayeredVariable::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("layers", count); }

} // namespace KMatchThree::Core
