#include "platform/TextLabel.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void TextLabel::Serialize(Kovrel::Serialization::Writer& writer) const {
    Renderer::Serialize(writer);
    writer.Write("text", text);
    writer.Write("color", color);
    writer.Write("size", size);
    writer.Write("alignment", alignment);
}

void TextLabel::Deserialize(Kovrel::Serialization::Reader& reader) {
    Renderer::Deserialize(reader);
    reader.Read("text", text);
    reader.Read("color", color);
    reader.Read("size", size);
    reader.Read("alignment", alignment);
}

} // namespace Platform
