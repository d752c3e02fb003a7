/*
 * Turns meshes into one shared vertex and index array plus the runs of indices to draw with each
 * material. Add checks a mesh's triangles first and appends its vertices only if one survived,
 * then lengthens the last run or opens a new one. Clear empties the three arrays together, since
 * runs and indices refer to positions in the others.
 */
#include "platform/window/DrawBatcher.h"

#include "platform/Mesh.h"

namespace Platform {

void DrawBatcher::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

bool DrawBatcher::Add(const Mesh& mesh, const Affine2D& world, Material material, Color tint, Vector2 uvScale,
                      Vector2 uvOffset) {
    auto count = static_cast<long long>(mesh.vertices.size());
    auto base = static_cast<std::uint32_t>(vertices.size());
    std::size_t firstIndex = indices.size();
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        long long a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        // A triangle naming a vertex the mesh lacks is left out rather than read past the arrays.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue;
        // The base shifts the mesh's indices to where its vertices will land: with 4 vertices
        // already held, triangle 0 1 2 becomes 4 5 6.
        indices.insert(indices.end(), {base + static_cast<std::uint32_t>(a), base + static_cast<std::uint32_t>(b),
                                       base + static_cast<std::uint32_t>(c)});
    }
    std::size_t added = indices.size() - firstIndex;
    if (added == 0)
        return false;

    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector2 at = world.Apply(mesh.vertices[i].XY());
        Color color = (i < mesh.colors.size() ? mesh.colors[i] : Color::White()) * tint;
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        vertices.push_back({at.x, at.y, color.r, color.g, color.b, color.a, uv.x * uvScale.x + uvOffset.x,
                            uv.y * uvScale.y + uvOffset.y});
    }
    // Only the last run may grow, so that drawing order holds: materials A, B, A make three runs.
    if (!batches.empty() && batches.back().material == material)
        batches.back().indexCount += added;
    else
        batches.push_back({material, firstIndex, added});
    return true;
}

} // namespace Platform
