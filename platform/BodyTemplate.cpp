/*
 * Makes live copies of a stored object tree, and writes or reads that tree as "root" after the
 * base asset's own entries.
 */
#include "platform/BodyTemplate.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

// The root is passed by reference, so an empty template has to be caught first.
std::shared_ptr<SceneObject> BodyTemplate::Instantiate(const std::shared_ptr<SceneObject>& parent) const {
    return root ? SceneObject::Instantiate(*root, parent) : nullptr;
}

void BodyTemplate::Serialize(Kovrel::Serialization::Writer& writer) const {
    Asset::Serialize(writer);
    writer.Write("root", root);
}

void BodyTemplate::Deserialize(Kovrel::Serialization::Reader& reader) {
    Asset::Deserialize(reader);
    reader.Read("root", root);
}

} // namespace Platform
