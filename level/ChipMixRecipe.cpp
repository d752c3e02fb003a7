/*
 * Writes and reads a mix recipe as three plain ID strings; the order of the two chips is kept in
 * the data although matching ignores it.
 */
#include "level/ChipMixRecipe.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void ChipMixRecipe::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("first", firstChip);
    writer.Write("second", secondChip);
    writer.Write("mix", mix);
}

void ChipMixRecipe::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("first", firstChip);
    reader.Read("second", secondChip);
    reader.Read("mix", mix);
}

} // namespace KMatchThree::Core
