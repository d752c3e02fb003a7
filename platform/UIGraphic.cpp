#include "platform/UIGraphic.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void UIGraphic::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("color", color);
}

void UIGraphic::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("color", color);
}

} // namespace Platform
