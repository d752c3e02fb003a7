#pragma once

#include "platform/Component.h"
#include "platform/Mesh.h"

#include <functional>
#include <memory>
#include <vector>

// The base of components that build a flat mesh from a shape (field plates, outlines, shape
// assets). A kind fills the mesh in FillMesh with the vertex and triangle operations below; a
// change of its settings marks the shape dirty, and the mesh is filled again once before it is
// next used (GetMesh, or the window's draw pass through Build). The filled mesh goes to the mesh
// renderer on the same object. Triangles keep the winding they are given: nothing is culled.
namespace Platform {

class ShapeMeshBuilder : public Component {
public:
    // Stored as the integer.
    enum class OptimizeMode { None = 0, MergeVertices = 1 };
    // What a builder does when its kind does not choose.
    static constexpr OptimizeMode DefaultOptimizeMode = OptimizeMode::MergeVertices;

    // The mesh, filled first when the shape is dirty.
    std::shared_ptr<Mesh> GetMesh();
    void MarkDirty() { dirty = true; }
    bool IsDirty() const { return dirty; }
    // Fills the mesh when the shape is dirty.
    void Build();
    // Fills the mesh now.
    void BuildImmediate();

    // Vertex operations for FillMesh. A vertex gets the normal (0, 0, -1).
    int AddVertex(Vector2 position, Color color, Vector2 uv = {});
    void AddTriangle(int a, int b, int c);
    // Adds the corners in the order bl, tl, br, tr and the triangles (bl, tl, br), (tl, tr, br).
    void AddQuad(Vector2 bl, Vector2 tl, Vector2 br, Vector2 tr, Color color);
    // A simple polygon (convex or not, either winding) cut into triangles by ear clipping. Fewer
    // than three points add nothing.
    void AddPolygon(const std::vector<Vector2>& points, Color color);
    // Merging joins vertices equal in position, colour and texture coordinates.
    void Optimize(OptimizeMode mode);
    // Sets every vertex's texture coordinates from the mesh bounds and its position.
    void SetUVs(const std::function<Vector2(const Rect& bounds, Vector2 position)>& uvOf);
    Rect Bounds() const { return mesh->Bounds(); }

protected:
    ShapeMeshBuilder() = default;
    // A copy builds a mesh of its own.
    ShapeMeshBuilder(const ShapeMeshBuilder& other) : Component(other) {}

    virtual void FillMesh() = 0;
    void OnEnable() override { Build(); }

private:
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    bool dirty = true;
};

} // namespace Platform
