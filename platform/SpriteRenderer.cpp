/*
 * Saves and restores a sprite renderer: the base renderer's keys go first, then its own two, whose
 * names must match on both sides.
 */
#include "platform/SpriteRenderer.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void SpriteRenderer::Serialize(Kovrel::Serialization::Writer& writer) const {
    Renderer::Serialize(writer);
    writer.Write("sprite", sprite);
    writer.Write("color", color);
}

void SpriteRenderer::Deserialize(Kovrel::Serialization::Reader& reader) {
    Renderer::Deserialize(reader);
    reader.Read("sprite", sprite);
    reader.Read("color", color);
}

} // namespace Platform
