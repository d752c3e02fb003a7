#pragma once

#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "utility/OrderedMap.h"

#include <memory>
#include <optional>
#include <string>

// Draws a mesh with a material: vertex colour times the texture (scaled, offset and repeated)
// times the tint. The mesh comes from a shape mesh builder on the same object. Besides the main
// texture and tint, effects set further material properties by name, which the window face's
// shader reads.
namespace Platform {

class MeshRenderer final : public ComponentOf<MeshRenderer, Renderer> {
public:
    // The property names that address the main texture and the tint.
    inline static const std::string MainTexture = "_MainTex";
    inline static const std::string TintColor = "_TintColor";

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    std::string material;
    // The texture name; empty draws the vertex colours alone.
    std::string texture;
    Vector2 textureOffset;
    Vector2 textureScale = Vector2::One();
    // Whether the texture repeats outside 0..1 or clamps to its edge.
    bool repeat = true;

    Color GetColor() const override { return tint; }
    void SetColor(Color value) override { tint = value; }

    // Named material properties. The main texture's scale and offset and the tint are the
    // fields above under their names.
    void SetColorProperty(const std::string& property, Color value);
    std::optional<Color> GetColorProperty(const std::string& property) const;
    void SetFloatProperty(const std::string& property, float value);
    std::optional<float> GetFloatProperty(const std::string& property) const;
    void SetTextureProperty(const std::string& property, std::string textureName);
    std::optional<std::string> GetTextureProperty(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 value);
    Vector2 GetTextureScale(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 value);
    Vector2 GetTextureOffset(const std::string& property) const;

    // The renderer's keys, then "material", "texture", "tint", "textureOffset",
    // "textureScale", "repeat". The mesh and the named properties are not stored.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    struct TextureTransform {
        Vector2 offset;
        Vector2 scale = Vector2::One();
    };

    std::shared_ptr<Mesh> mesh;
    Color tint = Color::White();
    Kovrel::OrderedMap<std::string, Color> colors;
    Kovrel::OrderedMap<std::string, float> floats;
    Kovrel::OrderedMap<std::string, std::string> textures;
    Kovrel::OrderedMap<std::string, TextureTransform> transforms;
};

} // namespace Platform
