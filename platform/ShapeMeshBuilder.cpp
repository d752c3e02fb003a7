/*
 * Builds the mesh lazily: the dirty flag leads Build to BuildImmediate, which clears the mesh,
 * lets the kind's FillMesh add to it and passes it to the renderer. The same Mesh object is
 * refilled each time, so pointers from GetMesh see later builds. AddVertex extends the vertex
 * arrays in step, and the other operations rely on equal lengths and on the indices it returns.
 */
#include "platform/ShapeMeshBuilder.h"

#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "utility/Errors.h"

#include <map>
#include <numeric>
#include <tuple>

namespace Platform {

namespace {

// Twice the signed area of abc, positive for a counter-clockwise turn with y up: (0,0), (1,0),
// (0,1) gives 1 * 1 - 0 * 0 = 1.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Inside or on the edge of the triangle abc of orientation `sign`.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float sign) {
    return Cross(a, b, p) * sign >= 0 && Cross(b, c, p) * sign >= 0 && Cross(c, a, p) * sign >= 0;
}

} // namespace

std::shared_ptr<Mesh> ShapeMeshBuilder::GetMesh() {
    Build();
    return mesh;
}

void ShapeMeshBuilder::Build() {
    if (dirty)
        BuildImmediate();
}

void ShapeMeshBuilder::BuildImmediate() {
    mesh->Clear();
    FillMesh();
    // Cleared only after the fill, so a FillMesh that throws leaves the shape dirty for the next
    // Build.
    dirty = false;
    if (auto object = Owner())
        if (auto renderer = object->GetComponent<MeshRenderer>())
            renderer->SetMesh(mesh);
}

int ShapeMeshBuilder::AddVertex(Vector2 position, Color color, Vector2 uv) {
    mesh->vertices.emplace_back(position);
    mesh->colors.push_back(color);
    mesh->uv.push_back(uv);
    mesh->uv2.push_back({});
    mesh->normals.emplace_back(0.0f, 0.0f, -1.0f);
    return static_cast<int>(mesh->vertices.size()) - 1;
}

// Vertices must be added before the triangles that name them; otherwise this throws.
void ShapeMeshBuilder::AddTriangle(int a, int b, int c) {
    int count = static_cast<int>(mesh->vertices.size());
    for (int index : {a, b, c})
        if (index < 0 || index >= count)
            throw Kovrel::OutOfRangeError("A triangle names vertex " + std::to_string(index) + " of " +
                                          std::to_string(count));
    mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
}

void ShapeMeshBuilder::AddQuad(Vector2 bl, Vector2 tl, Vector2 br, Vector2 tr, Color color) {
    int i = AddVertex(bl, color);
    AddVertex(tl, color);
    AddVertex(br, color);
    AddVertex(tr, color);
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 1, i + 3, i + 2);
}

void ShapeMeshBuilder::AddPolygon(const std::vector<Vector2>& points, Color color) {
    std::size_t n = points.size();
    if (n < 3)
        return;
    // The points get consecutive indices, so point i is vertex first + i, even when the mesh
    // already holds other polygons.
    int first = AddVertex(points[0], color);
    for (std::size_t i = 1; i < n; ++i)
        AddVertex(points[i], color);

    // The shoelace sum, twice the signed area. Its sign lets the tests below work for either
    // winding.
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    float sign = area >= 0 ? 1.0f : -1.0f;

    // Indices of the points not yet cut off, in outline order. For a square 0, 1, 2, 3 the first
    // ear is (3, 0, 1), which leaves 1, 2, 3 for the last triangle.
    std::vector<std::size_t> left(n);
    std::iota(left.begin(), left.end(), 0);
    while (left.size() > 3) {
        bool clipped = false;
        std::size_t m = left.size();
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            std::size_t prev = left[(i + m - 1) % m], cur = left[i], next = left[(i + 1) % m];
            // A reflex or straight corner cannot be an ear.
            if (Cross(points[prev], points[cur], points[next]) * sign <= 0)
                continue;
            bool blocked = false;
            // Another remaining point inside or on the candidate means the cut could cross the
            // outline.
            for (std::size_t other : left)
                if (other != prev && other != cur && other != next &&
                    InTriangle(points[other], points[prev], points[cur], points[next], sign)) {
                    blocked = true;
                    break;
                }
            if (blocked)
                continue;
            AddTriangle(first + static_cast<int>(prev), first + static_cast<int>(cur), first + static_cast<int>(next));
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A degenerate outline (collinear or self-touching points) has no ear: fan the rest.
        if (!clipped)
            break;
    }
    // In the regular case three points are left and this adds one triangle.
    for (std::size_t i = 1; i + 1 < left.size(); ++i)
        AddTriangle(first + static_cast<int>(left[0]), first + static_cast<int>(left[i]),
                    first + static_cast<int>(left[i + 1]));
}

void ShapeMeshBuilder::Optimize(OptimizeMode mode) {
    if (mode != OptimizeMode::MergeVertices)
        return;
    using Key = std::tuple<float, float, float, float, float, float, float, float, float>;
    std::map<Key, int> seen;
    // Maps each old vertex to its merged one: vertices A, B, C, B, D give 0, 1, 2, 1, 3. The first
    // of several equals supplies uv2 and the normal, which the key leaves out.
    std::vector<int> remap(mesh->vertices.size());
    Mesh merged;
    merged.name = mesh->name;
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3& v = mesh->vertices[i];
        const Color& c = mesh->colors[i];
        const Vector2& t = mesh->uv[i];
        Key key{v.x, v.y, v.z, c.r, c.g, c.b, c.a, t.x, t.y};
        auto [at, added] = seen.emplace(key, static_cast<int>(merged.vertices.size()));
        if (added) {
            merged.vertices.push_back(v);
            merged.colors.push_back(c);
            merged.uv.push_back(t);
            merged.uv2.push_back(mesh->uv2[i]);
            merged.normals.push_back(mesh->normals[i]);
        }
        remap[i] = at->second;
    }
    for (int index : mesh->triangles)
        merged.triangles.push_back(remap[static_cast<std::size_t>(index)]);
    *mesh = std::move(merged);
}

void ShapeMeshBuilder::SetUVs(const std::function<Vector2(const Rect& bounds, Vector2 position)>& uvOf) {
    // Bounds are taken once from the vertices present now, so call this after the last of them is
    // added.
    Rect bounds = mesh->Bounds();
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        mesh->uv[i] = uvOf(bounds, mesh->vertices[i].XY());
}

} // namespace Platform
