#pragma once

#include "platform/window/DrawList.h"
#include "utility/Color.h"
#include "utility/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {
struct Mesh;
}

// Gathers a frame's meshes into one vertex and index array, placed in the world, so the scene
// renderer uploads once and draws with a few calls: consecutive meshes that read the same texture
// the same way share one draw. What differs between them is folded into their vertices (the tint
// into the vertex colour, the texture's scale and offset into the texture coordinates), so the
// shader's picture is the same as drawing each alone. The scene renderer fills it in draw order
// once per frame; it knows nothing of OpenGL beyond texture names.
namespace Platform {

class DrawBatcher {
public:
    struct Vertex {
        float x, y;
        float r, g, b, a;
        float u, v;
    };
    // What a draw binds: a texture and whether it repeats or clamps.
    struct Material {
        unsigned int texture = 0;
        bool repeat = false;
        bool operator==(const Material&) const = default;
    };
    // A run of indices drawn with one material.
    struct Batch {
        Material material;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    void Clear();
    // Appends the mesh placed by `world`, each vertex colour times the tint and each texture
    // coordinate times `uvScale` plus `uvOffset`. Triangles naming a vertex the mesh lacks are
    // left out; false when no whole triangle is left.
    bool Add(const Mesh& mesh, const Affine2D& world, Material material, Color tint = Color::White(),
             Vector2 uvScale = Vector2::One(), Vector2 uvOffset = {});

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<Batch>& Batches() const { return batches; }

private:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
};

} // namespace Platform
