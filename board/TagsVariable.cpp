/*
 * Stores the tag text under "tags" and reads it back as one string, without splitting it into
 * tags.
 */
#include "board/TagsVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void TagsVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("tags", tags);
}

void TagsVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("tags", tags);
}

} // namespace KMatchThree::Core
