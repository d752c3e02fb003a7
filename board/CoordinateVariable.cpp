/*
 * Holds one slot coordinate and changes it only on an exact match: with value (2, 3), removing
 * slot (2, 3) gives null, while removing (2, 4) changes nothing.
 */
#include "board/CoordinateVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void CoordinateVariable::MoveSlot(Platform::GridPoint from, Platform::GridPoint to) {
    if (value == from) value = to;
}

void CoordinateVariable::RemoveSlot(Platform::GridPoint from) {
    if (value == from) value = Platform::GridPoint::Null();
}

void CoordinateVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("value", value);
}

void CoordinateVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("value", value);
}

} // namespace KMatchThree::Core
