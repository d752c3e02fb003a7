/*
 * Routes material properties by name. The main texture's and the tint's names lead to the
 * renderer's own fields, and other names go to one ordered map per kind of value. Only the fields
 * are serialized, so a value set under another name lasts no longer than the renderer.
 */
#include "platform/MeshRenderer.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void MeshRenderer::SetColorProperty(const std::string& property, Color value) {
    // Shares the field with SetColor, so a tint set by either way is seen by both.
    if (property == TintColor)
        tint = value;
    else
        colors.Set(property, value);
}

// The tint always has a value; for other names no value means that the property was not set, which
// differs from a colour that was set to black.
std::optional<Color> MeshRenderer::GetColorProperty(const std::string& property) const {
    if (property == TintColor)
        return tint;
    if (colors.ContainsKey(property))
        return colors.At(property);
    return std::nullopt;
}

// No float property has a field of its own, so every name goes to the map.
void MeshRenderer::SetFloatProperty(const std::string& property, float value) { floats.Set(property, value); }

std::optional<float> MeshRenderer::GetFloatProperty(const std::string& property) const {
    if (floats.ContainsKey(property))
        return floats.At(property);
    return std::nullopt;
}

void MeshRenderer::SetTextureProperty(const std::string& property, std::string textureName) {
    if (property == MainTexture)
        texture = std::move(textureName);
    else
        textures.Set(property, std::move(textureName));
}

std::optional<std::string> MeshRenderer::GetTextureProperty(const std::string& property) const {
    // Answers a value even when no main texture is chosen: the name is then empty.
    if (property == MainTexture)
        return texture;
    if (textures.ContainsKey(property))
        return textures.At(property);
    return std::nullopt;
}

void MeshRenderer::SetTextureScale(const std::string& property, Vector2 value) {
    if (property == MainTexture)
        textureScale = value;
    else
        transforms[property].scale = value;
}

Vector2 MeshRenderer::GetTextureScale(const std::string& property) const {
    if (property == MainTexture)
        return textureScale;
    return transforms.ContainsKey(property) ? transforms.At(property).scale : Vector2::One();
}

void MeshRenderer::SetTextureOffset(const std::string& property, Vector2 value) {
    if (property == MainTexture)
        textureOffset = value;
    else
        transforms[property].offset = value;
}

Vector2 MeshRenderer::GetTextureOffset(const std::string& property) const {
    if (property == MainTexture)
        return textureOffset;
    // Looked up with ContainsKey first, so asking adds no entry.
    return transforms.ContainsKey(property) ? transforms.At(property).offset : Vector2::Zero();
}

void MeshRenderer::Serialize(Kovrel::Serialization::Writer& writer) const {
    Renderer::Serialize(writer);
    writer.Write("material", material);
    writer.Write("texture", texture);
    writer.Write("tint", tint);
    writer.Write("textureOffset", textureOffset);
    writer.Write("textureScale", textureScale);
    writer.Write("repeat", repeat);
}

void MeshRenderer::Deserialize(Kovrel::Serialization::Reader& reader) {
    Renderer::Deserialize(reader);
    reader.Read("material", material);
    reader.Read("texture", texture);
    reader.Read("tint", tint);
    reader.Read("textureOffset", textureOffset);
    reader.Read("textureScale", textureScale);
    reader.Read("repeat", repeat);
}

} // namespace Platform
