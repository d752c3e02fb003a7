#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "presentation/SlotRendererLegacy.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using KMatchThree::Core::SlotRendererLegacy;
using Platform::GridPoint;
using Platform::Rect;
using Platform::SideFlags;
using Platform::Vector2;
using Platform::Vector3;

struct Plate {
    Plate() {
        object = Platform::SceneObject::Create("Plate");
        renderer = object->AddComponent<SlotRendererLegacy>();
        // Every atlas rectangle apart, so a corner's second channel names its rectangle.
        float at = 0;
        for (Rect* rect : {&renderer->oTL, &renderer->oTR, &renderer->oBL, &renderer->oBR, &renderer->iTL,
                           &renderer->iTR, &renderer->iBL, &renderer->iBR, &renderer->BL, &renderer->BR, &renderer->BB,
                           &renderer->BT}) {
            *rect = Rect(at, 0, 1, 2);
            at += 10;
        }
    }
    ~Plate() { object->Destroy(); }
    void Sizes(float size) {
        renderer->sizeLeft = renderer->sizeRight = renderer->sizeTop = renderer->sizeBottom = size;
    }
    void Offsets(float offset) {
        renderer->offsetLeft = renderer->offsetRight = renderer->offsetTop = renderer->offsetBottom = offset;
    }
    const Platform::Mesh& Build(const std::vector<GridPoint>& cells) {
        renderer->Rebuild(cells);
        renderer->RebuildImmediate();
        return *renderer->GetMesh();
    }
    // The four second-channel corners of a piece: xMin/yMin, xMax/yMin, xMin/yMax, xMax/yMax.
    static std::vector<Vector2> Corners(const Rect& rect) {
        return {{rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMin()}, {rect.xMin(), rect.yMax()},
                {rect.xMax(), rect.yMax()}};
    }
    std::vector<Vector2> PieceAt(const Platform::Mesh& mesh, std::size_t first) const {
        return {mesh.uv2.begin() + static_cast<long>(first), mesh.uv2.begin() + static_cast<long>(first) + 4};
    }
    // The quad points come first; corner pieces and strips follow, four points each.
    static std::size_t QuadPoints(const Platform::Mesh& mesh) {
        return static_cast<std::size_t>(std::count(mesh.uv2.begin(), mesh.uv2.end(), Vector2(-1, 0)));
    }

    std::shared_ptr<Platform::SceneObject> object;
    std::shared_ptr<SlotRendererLegacy> renderer;
};

TEST(SlotRendererLegacy, CellSetsGiveTheirQuadsStripsAndCornerPieces) {
    const std::vector<GridPoint> twelve = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {2, 1},
                                           {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 3}};
    struct Case {
        std::string name;
        std::vector<GridPoint> cells;
        float size;
        float offset;
        std::size_t vertices;
        std::size_t triangles;
    };
    const std::vector<Case> cases = {
        {"one cell, quad only", {{0, 0}}, 0, 0, 4, 2},
        // A quad, four strips and four outer corners.
        {"one cell", {{0, 0}}, 0.1f, 0, 4 + 8 * 4, 2 + 8 * 2},
        // 22 distinct corners; 20 free straight sides, 12 diagonal borders (six of them concave).
        {"twelve cells, quads only", twelve, 0, 0, 22, 24},
        {"twelve cells", twelve, 0.1f, 0, 22 + 32 * 4, 24 + 32 * 2},
        // The shared corner; eight strips, six outer corners and the junction's two concave ones.
        {"diagonal junction", {{0, 0}, {1, 1}}, 0.1f, 0, 7 + 16 * 4, 4 + 16 * 2},
        // Inset, the corner splits in two and each cell has four outer corners.
        {"inset diagonal", {{0, 0}, {1, 1}}, 0.1f, 0.1f, 8 + 16 * 4, 4 + 16 * 2},
    };
    for (auto& c : cases) {
        Plate plate;
        plate.Sizes(c.size);
        plate.Offsets(c.offset);
        auto& mesh = plate.Build(c.cells);
        EXPECT_EQ(mesh.VertexCount(), c.vertices) << c.name;
        EXPECT_EQ(mesh.TriangleCount(), c.triangles) << c.name;
        EXPECT_EQ(mesh.colors.size(), mesh.VertexCount()) << c.name;
        EXPECT_EQ(mesh.name, "Plate_SRMesh") << c.name;
        EXPECT_EQ(plate.object->GetComponent<Platform::MeshRenderer>()->GetMesh().get(), &mesh) << c.name;
        for (std::size_t i = 0; i < mesh.VertexCount(); ++i)
            EXPECT_EQ(mesh.uv[i], mesh.vertices[i].XY() / 0.7f) << c.name << " " << i;
        for (auto& normal : mesh.normals)
            EXPECT_EQ(normal, Vector3(0, 0, -1)) << c.name;
    }
}

TEST(SlotRendererLegacy, SecondChannelCornersComeFromTheCrossedAtlasRectangles) {
    Plate plate;
    plate.Sizes(0.1f);
    auto& mesh = plate.Build({{0, 0}});
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.uv2[i], Vector2(-1, 0));
    auto& r = *plate.renderer;
    // Corner pieces TopRight, TopLeft, BottomLeft, BottomRight, then the strips Right, Top, Left,
    // Bottom, each taking the opposite side's rectangle.
    std::vector<const Rect*> order = {&r.oBR, &r.oBL, &r.oTL, &r.oTR, &r.BL, &r.BB, &r.BR, &r.BT};
    for (std::size_t piece = 0; piece < order.size(); ++piece)
        EXPECT_EQ(plate.PieceAt(mesh, 4 + 4 * piece), Plate::Corners(*order[piece])) << piece;
    // The TopRight corner piece sits outside the cell's top right corner.
    EXPECT_EQ(mesh.vertices[4], Vector3(0.7f, 0.7f, 0));
    EXPECT_EQ(mesh.vertices[7], Vector3(0.77f, 0.77f, 0));

    // A concave corner takes the inner rectangle, which does not cross: TopRight gives iTL.
    auto& l = plate.Build({{0, 0}, {1, 0}, {0, 1}});
    bool found = false;
    for (std::size_t first = Plate::QuadPoints(l); first + 4 <= l.VertexCount(); first += 4)
        found = found || plate.PieceAt(l, first) == Plate::Corners(r.iTL);
    EXPECT_TRUE(found);

    EXPECT_EQ(&r.OuterCornerRect(SideFlags::TopRight), &r.oBR);
    EXPECT_EQ(&r.InnerCornerRect(SideFlags::TopRight), &r.iTL);
    EXPECT_EQ(&r.BorderRect(SideFlags::Right), &r.BR);
    EXPECT_EQ(r.BorderSize(SideFlags::TopLeft), 0);
    struct Error {
        std::function<void()> call;
        std::string text;
    };
    for (auto& e : std::vector<Error>{{[&] { r.BorderRect(SideFlags::TopRight); }, "The side is not straight"},
                                      {[&] { r.OuterCornerRect(SideFlags::Right); }, "The side is straight"},
                                      {[&] { r.InnerCornerRect(SideFlags::Bottom); }, "The side is straight"}}) {
        try {
            e.call();
            ADD_FAILURE() << "no error: " << e.text;
        } catch (const Kovrel::InvalidOperationError& error) {
            EXPECT_EQ(std::string(error.what()), e.text);
        }
    }
}

TEST(SlotRendererLegacy, JunctionsAndInsetsPlaceTheirCorners) {
    {
        // Without insets the junction's concave pieces stand on the empty cells beside it.
        Plate plate;
        plate.Sizes(0.1f);
        auto& mesh = plate.Build({{0, 0}, {1, 1}});
        std::size_t inner = 0;
        ASSERT_EQ(Plate::QuadPoints(mesh), 7u);
        for (std::size_t first = 7; first + 4 <= mesh.VertexCount(); first += 4) {
            auto corners = plate.PieceAt(mesh, first);
            if (corners == Plate::Corners(plate.renderer->iTR)) {
                // The empty cell (1, 0): its top left corner is the junction.
                EXPECT_NEAR(mesh.vertices[first].x, 0.63f, 1e-6f);
                EXPECT_NEAR(mesh.vertices[first].y, 0.7f, 1e-6f);
                ++inner;
            } else if (corners == Plate::Corners(plate.renderer->iBL)) {
                EXPECT_NEAR(mesh.vertices[first].x, 0.7f, 1e-6f);
                EXPECT_NEAR(mesh.vertices[first].y, 0.63f, 1e-6f);
                ++inner;
            }
        }
        EXPECT_EQ(inner, 2u);
    }
    {
        // Inset: each side of the junction has a corner of its own, moved in by both offsets.
        Plate plate;
        plate.Offsets(0.1f);
        auto& mesh = plate.Build({{0, 0}, {1, 1}});
        ASSERT_EQ(mesh.VertexCount(), 8u);
        EXPECT_EQ(mesh.vertices[0], Vector3(0.07f, 0.07f, 0));
        std::vector<Vector3> at(mesh.vertices.begin(), mesh.vertices.end());
        auto has = [&](Vector3 v) {
            return std::any_of(at.begin(), at.end(), [&](Vector3 p) {
                return std::abs(p.x - v.x) < 1e-6f && std::abs(p.y - v.y) < 1e-6f;
            });
        };
        EXPECT_TRUE(has({0.63f, 0.63f, 0}));
        EXPECT_TRUE(has({0.77f, 0.77f, 0}));
        EXPECT_FALSE(has({0.7f, 0.7f, 0}));
    }
    {
        // A point shared by two bordered edges of one side moves once.
        Plate plate;
        plate.renderer->offsetTop = 0.1f;
        auto& mesh = plate.Build({{0, 0}, {1, 0}});
        ASSERT_EQ(mesh.VertexCount(), 6u);
        for (auto& v : mesh.vertices)
            EXPECT_TRUE(v.y == 0 || std::abs(v.y - 0.63f) < 1e-6f) << v.x << " " << v.y;
    }
}

TEST(SlotRendererLegacy, FacesDrawByAscendingSortIDTiesInBuildOrder) {
    Plate plate;
    plate.Sizes(0.1f);
    // One cell: every face has sortID 0, so they keep build order: the quad, the corner pieces,
    // the strips. A face's first triangle starts at its br corner.
    auto& one = plate.Build({{0, 0}});
    ASSERT_EQ(one.TriangleCount(), 18u);
    EXPECT_EQ(one.triangles[0], 1);
    for (int piece = 0; piece < 8; ++piece)
        EXPECT_EQ(one.triangles[(2 + 2 * piece) * 3], 4 + 4 * piece + 1) << piece;

    // A column: every face of the upper cell (sortID -100) before those of the lower (0), each
    // cell's own faces in build order.
    auto& column = plate.Build({{0, 0}, {0, 1}});
    std::vector<int> firsts;
    for (std::size_t t = 0; t < column.TriangleCount(); t += 2)
        firsts.push_back(column.triangles[t * 3]);
    // Each cell: its quad, two outer corners and three strips.
    ASSERT_EQ(firsts.size(), 12u);
    auto lowest = [&](int corner) { return column.vertices[corner].y; };
    EXPECT_EQ(column.vertices[firsts[0]].XY(), Vector2(0.7f, 0.7f)) << "the upper quad";
    EXPECT_EQ(column.vertices[firsts[6]].XY(), Vector2(0.7f, 0)) << "the lower quad";
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        bool upper = i < 6;
        EXPECT_EQ(column.uv2[firsts[i]] == Vector2(-1, 0), i == 0 || i == 6) << i;
        if (upper) {
            EXPECT_GE(lowest(firsts[i]), 0.7f - 1e-5f) << i;
        } else {
            EXPECT_LE(lowest(firsts[i]), 0.7f + 1e-5f) << i;
        }
        if (i != 0 && i != 1 && i != 6 && i != 7) {
            EXPECT_GT(firsts[i], firsts[i - 1]) << i;
        }
    }
}

TEST(SlotRendererLegacy, WithoutInnerMeshTheQuadPointsStayVerticesAndBuildsWaitForTheFrame) {
    Plate plate;
    plate.renderer->innerMesh = false;
    plate.Sizes(0.1f);
    plate.renderer->AddSlots({{0, 0}, {0, 0}, {1, 0}});
    plate.renderer->AddSlot({1, 0});
    EXPECT_EQ(plate.renderer->Slots().size(), 2u);
    EXPECT_TRUE(plate.renderer->IsDirty());
    EXPECT_EQ(plate.renderer->GetMesh(), nullptr);
    SlotRendererLegacy::UpdateAll();
    EXPECT_FALSE(plate.renderer->IsDirty());
    auto& mesh = *plate.renderer->GetMesh();
    // Six quad points, no quad triangles; six strips and four corners.
    EXPECT_EQ(mesh.VertexCount(), 6u + 10 * 4);
    EXPECT_EQ(mesh.TriangleCount(), 10u * 2);
    for (int index : mesh.triangles)
        EXPECT_GE(index, 6);
    plate.renderer->Clear();
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_TRUE(plate.renderer->Slots().empty());
}

} // namespace
