/*
 * Keeps an optional content ID under the key "id", with the write and the read using the same
 * field.
 */
#include "board/ContentIDVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void ContentIDVariable::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("id", id); }

void ContentIDVariable::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("id", id); }

} // namespace KMatchThree::Core
