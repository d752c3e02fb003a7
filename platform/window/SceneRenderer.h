#pragma once

#include "platform/Mesh.h"
#include "platform/window/DrawBatcher.h"
#include "platform/window/DrawList.h"
#include "platform/window/SpriteMeshCache.h"
#include "platform/window/TextCache.h"
#include "utility/Color.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Draws the scene with one small shader: vertex colour × texture (scaled, offset, repeated or
// clamped) × tint, alpha blended, both windings (meshes mix them), through an orthographic view of
// a ViewCamera in world units with y up. Each frame it takes the draw list of the live roots it is
// given and draws sprites (cut from their shape kind once and kept, gradients as a small
// texture), meshes (built first when their shape changed; textures are procedural: white unless
// one was set under the renderer's texture name), UI graphics (their shape or sprite fitted to
// their layout rectangle) and text labels (the pieces of their layout through the text cache, at
// each piece's size and colour; under a UI root at the root's scale, so layout units stay sharp).
// While it lives, text layouts measure with its font. Everything of a frame is placed into one vertex array, uploaded once
// and drawn in one call per run of renderers that read the same texture. Made and driven by the
// window, in its OpenGL context; main thread only.
namespace Platform {

class MeshRenderer;
class SpriteRenderer;
class TextLabel;
class UIGraphic;
class ViewCamera;
struct Mesh;

class SceneRenderer {
public:
    // Needs a current OpenGL 3.3 core context. Throws InvalidOperationError when the shader
    // cannot be built.
    explicit SceneRenderer(std::filesystem::path font = TextCache::DefaultFont);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    DrawList& Order() { return order; }
    TextCache& Texts() { return texts; }
    void SetClearColor(Color value) { clearColor = value; }

    // Gives a procedural texture a name that mesh renderers can use: `rgba` holds width * height
    // pixels, rows from the bottom. False for a size that does not match.
    bool SetTexture(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba);

    // Clears the bound framebuffer and draws the roots through the camera into `width` × `height`
    // pixels.
    void Draw(const std::vector<std::shared_ptr<SceneObject>>& roots, const ViewCamera& camera, int width,
              int height);
    // The renderers that the last Draw drew, and the draw calls it took.
    std::size_t LastDrawCount() const { return drawn; }
    std::size_t LastBatchCount() const { return batcher.Batches().size(); }

private:
    void DrawSprite(const SpriteRenderer& sprite, const Affine2D& world);
    void DrawMesh(MeshRenderer& renderer, const SceneObject& object, const Affine2D& world);
    void DrawGraphic(const UIGraphic& graphic, const Affine2D& world);
    void DrawText(const TextLabel& label, const SceneObject& object, const Affine2D& world, float pixelsPerUnit);
    // Uploads the frame's vertices once and draws its batches.
    void Flush();
    unsigned int GradientTexture(const Gradient& gradient);
    // 0 (drawn as white) for no name or an unknown one.
    unsigned int NamedTexture(const std::string& name);
    static unsigned int MakeTexture(int width, int height, const std::uint8_t* rgba);

    DrawList order;
    TextCache texts;
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    // Vertex colour times a texture, and vertex colour alone (texture 0: none, as white).
    unsigned int texturedProgram = 0;
    unsigned int plainProgram = 0;
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    unsigned int repeatSampler = 0;
    unsigned int clampSampler = 0;
    int texturedProjectionAt = -1, plainProjectionAt = -1, textureAt = -1;
    std::vector<std::pair<Gradient, unsigned int>> gradients;
    std::map<std::string, unsigned int> named;
    std::set<std::string> reportedNames;
    DrawBatcher batcher;
    SpriteMeshCache sprites;
    Mesh textQuad;
    std::shared_ptr<const class ITextMetrics> metrics;
    std::size_t drawn = 0;
};

} // namespace Platform
