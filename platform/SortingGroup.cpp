/*
 * Saves and restores the layer and order after the component's own data; both methods must use the
 * same keys.
 */
#include "platform/SortingGroup.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void SortingGroup::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("sortingLayer", sortingLayer);
    writer.Write("sortingOrder", sortingOrder);
}

// The base part is read first, mirroring the order of writing.
void SortingGroup::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("sortingLayer", sortingLayer);
    reader.Read("sortingOrder", sortingOrder);
}

} // namespace Platform
