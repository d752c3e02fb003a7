/*
 * Saves and loads how much to collect; the flag is read before the count because a true flag skips
 * the count, which then keeps its current value.
 */
#include "level/CollectionSizeVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void CollectionSizeVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("colall", all);
    if (!all)
        writer.Write("colcount", count);
}

void CollectionSizeVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("colall", all);
    if (!all)
        reader.Read("colcount", count);
}

} // namespace KMatchThree::Core
