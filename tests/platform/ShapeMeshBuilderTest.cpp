/*
 * Builds small meshes through ShapeMeshBuilder and ShapeMesh and checks their vertices, triangles,
 * colours and texture coordinates, then checks the rectangle that BoundsTracker gathers. A builder
 * fills its mesh in FillMesh, which runs when the component is enabled and again when GetMesh
 * finds it marked dirty. Tests that set a fill function after adding the component must therefore
 * call MarkDirty before they ask for the mesh.
 */
#include "platform/BoundsTracker.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/ShapeMesh.h"
#include "platform/ShapeMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Platform;

// Fills whatever the test hands it.
class Fill final : public ComponentOf<Fill, ShapeMeshBuilder> {
public:
    std::function<void(Fill&)> fill;
    int fills = 0;

protected:
    // Counted before the check for a function, so the run on enabling, when no function is set
    // yet, counts as well.
    void FillMesh() override {
        ++fills;
        if (fill)
            fill(*this);
    }
};

// Adds up the triangles' sizes without regard to winding, as half the absolute cross product of
// two edges; z is ignored. Overlapping triangles count twice, so a right total also speaks against
// overlaps.
float TriangleArea(const Mesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        Vector3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]],
                c = mesh.vertices[mesh.triangles[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

TEST(ShapeMeshBuilder, ConcavePolygonsTriangulateInEitherWinding) {
    // An L of three unit squares.
    std::vector<Vector2> outline{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // A polygon of six corners gives 6 - 2 = 4 triangles. The corner at (1, 1) points inwards: a
    // triangle laid across the notch would add 0.5 to the area of 3.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        auto points = outline;
        if (reversed)
            std::reverse(points.begin(), points.end());
        auto object = SceneObject::Create("Shape");
        auto builder = object->AddComponent<Fill>();
        builder->fill = [&](Fill& f) { f.AddPolygon(points, Color::White()); };
        builder->MarkDirty();
        auto mesh = builder->GetMesh();
        EXPECT_EQ(mesh->VertexCount(), 6u);
        EXPECT_EQ(mesh->TriangleCount(), 4u);
        EXPECT_NEAR(TriangleArea(*mesh), 3.0f, 1e-5f);
        EXPECT_EQ(mesh->Bounds(), Rect(0, 0, 2, 2));
    }
}

TEST(ShapeMeshBuilder, BuildsOnceWhenDirtyAndHandsTheMeshToTheRenderer) {
    auto object = SceneObject::Create("Plate");
    auto renderer = object->AddComponent<MeshRenderer>();
    auto builder = object->AddComponent<Fill>();
    builder->fill = [](Fill& f) {
        // The corners go bottom left, top left, bottom right, top right, so the quads touch along
        // x = 1.
        f.AddQuad({0, 0}, {0, 1}, {1, 0}, {1, 1}, Color::White());
        f.AddQuad({1, 0}, {1, 1}, {2, 0}, {2, 1}, Color::White());
        f.Optimize(ShapeMeshBuilder::OptimizeMode::MergeVertices);
        // The bounds are those of both quads, 2 by 1, so the corner (2, 1) gets (2/2, 1/1) = (1,
        // 1).
        f.SetUVs([](const Rect& bounds, Vector2 p) { return Vector2(p.x / bounds.width, p.y / bounds.height); });
    };
    builder->MarkDirty();
    auto mesh = builder->GetMesh();
    // Asked again without a change, the builder must not fill a second time.
    builder->GetMesh();
    EXPECT_EQ(builder->fills, 2); // once when enabled, once after MarkDirty
    EXPECT_EQ(renderer->GetMesh(), mesh);
    // The shared edge merged: six vertices, four triangles.
    EXPECT_EQ(mesh->VertexCount(), 6u);
    EXPECT_EQ(mesh->TriangleCount(), 4u);
    EXPECT_EQ(mesh->triangles[0], 0);
    EXPECT_EQ(mesh->uv.back(), Vector2(1, 1));
    EXPECT_EQ(mesh->normals.front(), Vector3(0, 0, -1));
    // The mesh has six vertices, so index 99 is refused instead of being stored in the triangles.
    EXPECT_THROW(builder->AddTriangle(0, 1, 99), Kovrel::OutOfRangeError);
}

TEST(ShapeMesh, DrawsItsShapeAndRefillsWhenGivenAnother) {
    auto object = SceneObject::Create("Shape");
    auto shapeMesh = object->AddComponent<ShapeMesh>();
    // Without a shape there is still a mesh, just an empty one, so callers get no null.
    EXPECT_TRUE(shapeMesh->GetMesh()->IsEmpty());
    auto triangle = std::make_shared<Shape2D>();
    auto polygon = std::make_shared<ShapePolygon>();
    polygon->points = {{0, 0}, {2, 0}, {0, 4}};
    polygon->color = {1, 0, 0, 1};
    triangle->polygons.push_back(polygon);
    // Giving a shape is enough to have the mesh built anew; the test does not mark it dirty.
    shapeMesh->SetShape(triangle);
    auto mesh = shapeMesh->GetMesh();
    ASSERT_EQ(mesh->TriangleCount(), 1u);
    EXPECT_EQ(mesh->colors[0], Color(1, 0, 0, 1));
    // The third point (0, 4) in bounds of 2 by 4 gives (0/2, 4/4).
    EXPECT_EQ(mesh->uv[2], Vector2(0, 1));
}

TEST(BoundsTracker, GathersTheSmallestRectangle) {
    BoundsTracker tracker;
    EXPECT_TRUE(tracker.IsEmpty());
    // With nothing added the bounds are a plain default rectangle.
    EXPECT_EQ(tracker.Bounds(), Rect());
    tracker.Add(Rect(0, 0, 0.7f, 0.7f));
    tracker.Add(Rect(1.4f, 2.1f, 0.7f, 0.7f));
    // The point moves the left edge to -1 and leaves the height alone, as 0.5 lies within 0 to
    // 2.8. The centre's y is thus 2.8 / 2 = 1.4.
    tracker.Add(Vector2(-1, 0.5f));
    EXPECT_FLOAT_EQ(tracker.Bounds().xMin(), -1);
    EXPECT_FLOAT_EQ(tracker.Bounds().xMax(), 2.1f);
    EXPECT_FLOAT_EQ(tracker.Bounds().yMax(), 2.8f);
    EXPECT_EQ(tracker.Bounds().center().y, 1.4f);
}

} // namespace
