/*
 * Stores a sprite as the base asset's keys followed by its shape, size, fill and outline values,
 * and reads them in the same order.
 */
#include "platform/Sprite.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void Sprite::Serialize(Kovrel::Serialization::Writer& writer) const {
    Asset::Serialize(writer);
    writer.Write("shape", shape);
    writer.Write("size", size);
    writer.Write("color", color);
    // No key is written without a gradient, so its absence marks a plain `color` fill.
    if (gradient)
        writer.Write("gradient", *gradient);
    // Written for every shape, even those that do not use them.
    writer.Write("cornerRadius", cornerRadius);
    writer.Write("sides", sides);
    writer.Write("innerRadius", innerRadius);
}

void Sprite::Deserialize(Kovrel::Serialization::Reader& reader) {
    Asset::Deserialize(reader);
    reader.Read("shape", shape);
    reader.Read("size", size);
    reader.Read("color", color);
    reader.Read("gradient", gradient);
    reader.Read("cornerRadius", cornerRadius);
    reader.Read("sides", sides);
    reader.Read("innerRadius", innerRadius);
}

} // namespace Platform
