#include "presentation/SlotRenderer.h"

#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "serialization/Serializator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using KMatchThree::Core::SlotRenderer;
using Platform::GridPoint;
using Platform::Mesh;
using Platform::ShapeMeshBuilder;
using Platform::Vector2;

constexpr double Pi = 3.14159265358979323846;

const std::vector<GridPoint> OneCell = {{0, 0}};
const std::vector<GridPoint> LShape = {{0, 0}, {1, 0}, {0, 1}};
const std::vector<GridPoint> Square = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
const std::vector<GridPoint> Diagonal = {{0, 0}, {1, 1}};

// A renderer on a live object of its own, destroyed with the fixture.
class Area {
public:
    explicit Area(const std::function<void(SlotRenderer&)>& setup = {})
        : object(Platform::SceneObject::Create("Area")) {
        renderer = object->AddComponent<SlotRenderer>();
        object->AddComponent<Platform::MeshRenderer>();
        if (setup)
            setup(*renderer);
    }
    ~Area() { object->Destroy(); }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    const Mesh& Fill(const std::vector<GridPoint>& cells) {
        renderer->RebuildImmediate(cells);
        return *renderer->GetMesh();
    }

    std::shared_ptr<Platform::SceneObject> object;
    std::shared_ptr<SlotRenderer> renderer;
};

// The sum of the triangles' areas: it equals the covered area only when no two overlap.
double TriangleArea(const Mesh& mesh) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        auto a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]],
             c = mesh.vertices[mesh.triangles[i + 2]];
        area += std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2;
    }
    return area;
}

// What one rounded corner of radius r and the given segments takes off a square corner (or, at
// an inner corner, adds): the r × r square less the polygon under the arc, whose segments span
// 90 / segments + 0.1 degrees except the last.
double CornerCut(double r, int segments) {
    double step = 90.0 / segments + 0.1, left = 90, polygon = 0;
    for (int i = 0; i < segments; ++i) {
        double angle = std::min(step, left);
        polygon += r * r * std::sin(angle * Pi / 180) / 2;
        left -= angle;
    }
    return r * r - polygon;
}

TEST(SlotRenderer, AnEmptyCellListGivesAnEmptyMesh) {
    Area area;
    EXPECT_TRUE(area.Fill({}).IsEmpty());
    EXPECT_FALSE(area.renderer->IsThereSlot(0, 0));
}

TEST(SlotRenderer, ShapesHaveTheirFacesStripsAndCornerFansAndCoverTheirCells) {
    struct Case {
        std::string name;
        std::vector<GridPoint> cells;
        int convex, concave, borders;
        double area;
    };
    const double cut = CornerCut(0.1, 5);
    const std::vector<Case> cases = {
        {"one cell", OneCell, 4, 0, 4, 0.49 - 4 * cut},
        // An inner corner is filled back by exactly what an outer corner takes off.
        {"an L", LShape, 5, 1, 8, 3 * 0.49 - 5 * cut + cut},
        {"a 2x2 block", Square, 4, 0, 8, 4 * 0.49 - 4 * cut},
        // Cells that meet only at a corner are two separate rounded squares.
        {"a diagonal pair", Diagonal, 8, 0, 8, 2 * (0.49 - 4 * cut)},
    };
    for (auto& c : cases) {
        Area area;
        const Mesh& mesh = area.Fill(c.cells);
        std::size_t quads = c.cells.size() + c.borders;
        EXPECT_EQ(mesh.TriangleCount(), 2 * quads + 5 * (c.convex + c.concave)) << c.name;
        EXPECT_NEAR(TriangleArea(mesh), c.area, 1e-6) << c.name;
        for (GridPoint cell : c.cells)
            EXPECT_TRUE(area.renderer->IsThereSlot(cell)) << c.name;
    }
}

TEST(SlotRenderer, OneCellStaysInsideItsCellAndSharesItsCornerVerticesWhenMerged) {
    Area merged;
    const Mesh& mesh = merged.Fill(OneCell);
    // The inner quad pulled in by 0.05 on every side, strips 0.05 wide, four fans of five segments.
    EXPECT_FLOAT_EQ(merged.renderer->BorderSize(), 0.05f);
    EXPECT_EQ(mesh.TriangleCount(), 2u + 4 * 2 + 4 * 5);
    // Four hubs (the inner quad's corners) and four arcs of six vertices; the strips' outer
    // corners are the arcs' ends.
    EXPECT_EQ(mesh.VertexCount(), 4u + 4 * 6);
    auto bounds = mesh.Bounds();
    EXPECT_FLOAT_EQ(bounds.xMin(), 0);
    EXPECT_FLOAT_EQ(bounds.yMin(), 0);
    EXPECT_FLOAT_EQ(bounds.xMax(), 0.7f);
    EXPECT_FLOAT_EQ(bounds.yMax(), 0.7f);
    std::set<std::pair<float, float>> inner;
    for (auto& v : mesh.vertices)
        if (std::fabs(v.x - 0.35f) < 0.35f - 0.049f && std::fabs(v.y - 0.35f) < 0.35f - 0.049f)
            inner.insert({v.x, v.y});
    EXPECT_EQ(inner.size(), 4u);
    for (auto& normal : mesh.normals)
        EXPECT_EQ(normal, Platform::Vector3(0, 0, -1));

    Area apart([](SlotRenderer& r) { r.optimizeMesh = ShapeMeshBuilder::OptimizeMode::None; });
    EXPECT_EQ(apart.Fill(OneCell).VertexCount(), 4 * 7u + 5 * 4);

    // Centred on the cell's centre instead of spanning it.
    Area centred([](SlotRenderer& r) { r.fromSlotCenter = true; });
    auto box = centred.Fill(OneCell).Bounds();
    EXPECT_FLOAT_EQ(box.xMin(), -0.35f);
    EXPECT_FLOAT_EQ(box.yMax(), 0.35f);
}

TEST(SlotRenderer, EveryArcEndsExactlyOnTheStripCornerOfItsEndAngle) {
    for (int details : {1, 2, 3, 5, 7, 13, 30}) {
        Area area([&](SlotRenderer& r) {
            r.optimizeMesh = ShapeMeshBuilder::OptimizeMode::None;
            r.SetOuterCornerDetails(details);
        });
        const Mesh& mesh = area.Fill(OneCell);
        // Fans come first: a hub and details + 1 arc vertices each; then five quads.
        std::size_t fan = 1 + static_cast<std::size_t>(details) + 1;
        ASSERT_EQ(mesh.VertexCount(), 4 * fan + 20) << details;
        std::set<std::pair<float, float>> strips;
        for (std::size_t i = 4 * fan + 4; i < mesh.VertexCount(); ++i)
            strips.insert({mesh.vertices[i].x, mesh.vertices[i].y});
        for (std::size_t corner = 0; corner < 4; ++corner) {
            auto first = mesh.vertices[corner * fan + 1], last = mesh.vertices[corner * fan + fan - 1];
            EXPECT_TRUE(strips.count({first.x, first.y})) << details << " corner " << corner;
            EXPECT_TRUE(strips.count({last.x, last.y})) << details << " corner " << corner;
            // The end lies on an axis through the arc's centre: one coordinate on the cell's edge.
            bool onEdge = last.x == 0 || last.y == 0 || last.x == 0.7f || last.y == 0.7f;
            EXPECT_TRUE(onEdge) << details << " corner " << corner << " ends at " << last.x << ", " << last.y;
        }
    }
}

TEST(SlotRenderer, CornerDetailsSetTheirOwnCornersAndBelowOneActAsOne) {
    // The L has five outer corners and one inner one.
    auto triangles = [](int outer, int inner) {
        Area area([&](SlotRenderer& r) {
            r.SetOuterCornerDetails(outer);
            r.SetInnerCornerDetails(inner);
        });
        return area.Fill(LShape).TriangleCount();
    };
    const std::size_t quads = 2 * (3 + 8);
    EXPECT_EQ(triangles(5, 2), quads + 5 * 5 + 2);
    EXPECT_EQ(triangles(5, 3), quads + 5 * 5 + 3);
    EXPECT_EQ(triangles(4, 3), quads + 5 * 4 + 3);
    // Details below 1, as a clip or a template may leave them, draw one segment.
    EXPECT_EQ(triangles(0, -3), quads + 5 * 1 + 1);
}

TEST(SlotRenderer, RadiiAreClampedToWhatTheOffsetLeavesAndStaySo) {
    Area area([](SlotRenderer& r) {
        r.SetOffset(0.2f);
        r.SetOuterCornerRadius(1);
        r.SetInnerCornerRadius(0.5f);
    });
    area.Fill(LShape);
    EXPECT_FLOAT_EQ(area.renderer->OuterCornerRadius(), 0.15f);
    EXPECT_FLOAT_EQ(area.renderer->InnerCornerRadius(), 0.15f);
    EXPECT_FLOAT_EQ(area.renderer->BorderSize(), 0.075f);
    area.renderer->SetOffset(0);
    area.Fill(LShape);
    EXPECT_FLOAT_EQ(area.renderer->OuterCornerRadius(), 0.15f);

    // An offset beyond half a cell leaves no room at all: radii 0, only the inner faces.
    area.renderer->SetOffset(0.4f);
    const Mesh& mesh = area.Fill(OneCell);
    EXPECT_EQ(area.renderer->OuterCornerRadius(), 0);
    EXPECT_EQ(area.renderer->InnerCornerRadius(), 0);
    EXPECT_EQ(mesh.TriangleCount(), 2u);
}

TEST(SlotRenderer, WithoutRadiiTheAreaIsTheInnerFacesInsetByTheOffset) {
    Area area([](SlotRenderer& r) {
        r.SetOuterCornerRadius(0);
        r.SetInnerCornerRadius(0);
        r.SetOffset(0.1f);
    });
    const Mesh& mesh = area.Fill(LShape);
    EXPECT_EQ(area.renderer->BorderSize(), 0);
    EXPECT_EQ(mesh.TriangleCount(), 6u);
    // The L inset by 0.1 on its outer sides: 1.2 x 0.5 and 0.5 x 0.7.
    EXPECT_NEAR(TriangleArea(mesh), 0.95, 1e-6);
    auto bounds = mesh.Bounds();
    EXPECT_FLOAT_EQ(bounds.xMin(), 0.1f);
    EXPECT_FLOAT_EQ(bounds.xMax(), 1.3f);
}

TEST(SlotRenderer, CellsChangeOnlyThroughItsOperationsAndAreAskedOfTheLastFill) {
    Area area;
    area.renderer->Rebuild({{0, 0}, {0, 0}, {2, 0}});
    EXPECT_TRUE(area.renderer->IsDirty());
    EXPECT_FALSE(area.renderer->IsThereSlot(2, 0));
    // Repeats are drawn once.
    EXPECT_EQ(area.renderer->GetMesh()->TriangleCount(), 2 * 30u);
    EXPECT_TRUE(area.renderer->IsThereSlot(2, 0));
    EXPECT_FALSE(area.renderer->IsThereSlot(1, 0));

    area.renderer->AddPoints({{1, 0}, {0, 0}, GridPoint::Null()});
    EXPECT_EQ(area.renderer->GetSlots(), (std::vector<GridPoint>{{0, 0}, {0, 0}, {2, 0}, {1, 0}}));
    EXPECT_TRUE(area.renderer->IsDirty());
    EXPECT_FALSE(area.renderer->IsThereSlot(1, 0));
    EXPECT_FLOAT_EQ(area.renderer->GetMesh()->Bounds().width, 2.1f);
    EXPECT_TRUE(area.renderer->IsThereSlot(1, 0));
}

TEST(SlotRenderer, TheVertexColourIsTheEightBitColour) {
    Area area;
    // The stored default of 255 per component clamps to white.
    EXPECT_EQ(area.renderer->Color(), Platform::Color32(255, 255, 255, 255));
    area.renderer->SetColor({10, 20, 30, 40});
    EXPECT_TRUE(area.renderer->IsDirty());
    EXPECT_EQ(area.renderer->Color(), Platform::Color32(10, 20, 30, 40));
    for (auto& color : area.Fill(OneCell).colors)
        EXPECT_EQ(color, Platform::Color32(10, 20, 30, 40).ToColor());
}

TEST(SlotRenderer, TextureCoordinatesRunOverTheAreaOrPerCell) {
    Area extent;
    // By the area's extent from the origin: the far corner of two cells is at u = 1.
    auto& uv = extent.Fill({{0, 0}, {1, 0}}).uv;
    float most = 0;
    for (auto& t : uv)
        most = std::max({most, t.x, t.y});
    EXPECT_FLOAT_EQ(most, 1);

    Area perCell([](SlotRenderer& r) {
        r.slotBaseUV = true;
        r.fromSlotCenter = true;
    });
    const Mesh& mesh = perCell.Fill({{0, 0}, {1, 0}});
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
        EXPECT_FLOAT_EQ(mesh.uv[i].x, (mesh.vertices[i].x + 0.35f) / 0.7f);
        EXPECT_FLOAT_EQ(mesh.uv[i].y, (mesh.vertices[i].y + 0.35f) / 0.7f);
    }
}

TEST(SlotRenderer, SettingsAreStoredUnderTheirOwnNames) {
    SlotRenderer renderer;
    renderer.SetOffset(0.05f);
    renderer.SetInnerCornerDetails(3);
    renderer.slotBaseUV = true;
    std::string text = Kovrel::Serialization::Serializator::ToTextData(renderer);
    EXPECT_EQ(text, " {\n\t\"type\":\"KMatchThree.Core.SlotRenderer\",\n\t\"enabled\":\"1\",\n"
                    "\t\"m_Color\":\"65025.65025.65025.65025\",\n\t\"m_Offset\":\"0.05\",\n"
                    "\t\"m_OuterCornerRadius\":\"0.1\",\n\t\"m_InnerCornerRadius\":\"0.1\",\n"
                    "\t\"m_OuterCornerDetails\":\"5\",\n\t\"m_InnerCornerDetails\":\"3\",\n"
                    "\t\"fromSlotCenter\":\"0\",\n\t\"optimizeMesh\":\"1\",\n\t\"slotBaseUV\":\"1\"\n}");
    SlotRenderer back;
    Kovrel::Serialization::Serializator::FromTextData(back, text);
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(back), text);
    EXPECT_EQ(back.InnerCornerDetails(), 3);
}

} // namespace
