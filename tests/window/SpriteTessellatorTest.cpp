/*
 * Cuts sprites into triangle meshes and checks the geometry against areas worked out by hand,
 * since vertex order and count are free to change. A table of shapes covers area, bounding box,
 * texture coordinates and vertex colours. The remaining tests look at the number of curve
 * segments, which way pointed shapes face, and how gradient and zero-width sprites come out.
 */
#include "platform/window/SpriteTessellator.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Platform;

constexpr float Pi = 3.14159265358979f;

// Adds half the absolute cross product of each triangle, so winding does not matter. Overlapping
// triangles count twice and push the sum above the shape's true area.
float Area(const Mesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        Vector3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]],
                c = mesh.vertices[mesh.triangles[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

struct ShapeCase {
    const char* name;
    SpriteShape shape;
    Vector2 size;
    int sides;
    float innerRadius;
    float cornerRadius;
    float area;
    // How far the cut shape may fall short of the true one (curves become segments).
    float tolerance;
};

// In a box of 2 by 1, corners of radius 0.25 take away (4 - Pi) * 0.0625. The radius of 5 has to
// be limited to half the shorter side, 0.5, which gives (4 - Pi) * 0.25.
TEST(SpriteTessellator, EachShapeCoversItsAreaWithinItsBox) {
    // A regular hexagon with its corners on the unit circle: 3√3/2; a five-pointed star of outer
    // radius 1 and inner 0.5: 10 triangles of two sides 1 and 0.5 at 36 degrees.
    const ShapeCase cases[] = {
        {"rectangle", SpriteShape::Rectangle, {2, 1}, 6, 0.5f, 0.1f, 2.0f, 1e-5f},
        {"rounded", SpriteShape::RoundedRectangle, {2, 1}, 6, 0.5f, 0.25f, 2.0f - (4 - Pi) * 0.0625f, 2e-3f},
        {"big corner", SpriteShape::RoundedRectangle, {2, 1}, 6, 0.5f, 5.0f, 2.0f - (4 - Pi) * 0.25f, 1e-2f},
        {"ellipse", SpriteShape::Ellipse, {2, 1}, 6, 0.5f, 0.1f, Pi / 2, 1e-2f},
        {"hexagon", SpriteShape::Polygon, {2, 2}, 6, 0.5f, 0.1f, 3 * std::sqrt(3.0f) / 2, 1e-5f},
        {"star", SpriteShape::Star, {2, 2}, 5, 0.5f, 0.1f, 10 * 0.5f * 0.5f * std::sin(Pi / 5), 1e-5f},
        {"ring", SpriteShape::Ring, {2, 2}, 6, 0.5f, 0.1f, Pi * (1 - 0.25f), 1e-2f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        sprite.shape = c.shape;
        sprite.size = c.size;
        sprite.sides = c.sides;
        sprite.innerRadius = c.innerRadius;
        sprite.cornerRadius = c.cornerRadius;
        sprite.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
        Mesh mesh = SpriteTessellator::Tessellate(sprite);
        EXPECT_NEAR(Area(mesh), c.area, c.tolerance);
        // Segments cut inside a curve only lose area, so the sum may fall short by the tolerance
        // but exceed the true area by no more than rounding.
        EXPECT_LE(Area(mesh), c.area + 1e-4f);
        // These two assertions stop the test before the loop below could read past the end of a
        // shorter colour or texture coordinate list.
        ASSERT_EQ(mesh.colors.size(), mesh.VertexCount());
        ASSERT_EQ(mesh.uv.size(), mesh.VertexCount());
        for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
            EXPECT_LE(std::fabs(mesh.vertices[i].x), c.size.x / 2 + 1e-5f);
            EXPECT_LE(std::fabs(mesh.vertices[i].y), c.size.y / 2 + 1e-5f);
            // Texture coordinates span the box around the origin: with a width of 2, x = -1 maps
            // to 0, x = 0 to 0.5 and x = 1 to 1.
            EXPECT_NEAR(mesh.uv[i].x, mesh.vertices[i].x / c.size.x + 0.5f, 1e-5f);
            EXPECT_NEAR(mesh.uv[i].y, mesh.vertices[i].y / c.size.y + 0.5f, 1e-5f);
            EXPECT_EQ(mesh.colors[i], sprite.color);
        }
        for (int index : mesh.triangles)
            EXPECT_LT(static_cast<std::size_t>(index), mesh.VertexCount());
    }
}

TEST(SpriteTessellator, SmallCurvesTakeFewerSegments) {
    int previous = 0;
    // The radii must stay in rising order, because each segment count is compared with the one
    // before it.
    for (float radius : {0.0f, 0.01f, 0.05f, 0.1f, 0.3f, 1.0f, 10.0f}) {
        int segments = SpriteTessellator::SegmentsFor(radius);
        // A multiple of four divides evenly into quarter turns.
        EXPECT_EQ(segments % 4, 0) << radius;
        EXPECT_GE(segments, previous) << radius;
        EXPECT_GE(segments, SpriteTessellator::FewestSegments);
        EXPECT_LE(segments, SpriteTessellator::MostSegments);
        previous = segments;
    }
    EXPECT_EQ(SpriteTessellator::SegmentsFor(0.01f), SpriteTessellator::FewestSegments);
    EXPECT_EQ(SpriteTessellator::SegmentsFor(10), SpriteTessellator::MostSegments);
    // Strictly less: this pair shows that the count really grows between the two limits instead of
    // jumping from one to the other.
    EXPECT_LT(SpriteTessellator::SegmentsFor(0.1f), SpriteTessellator::SegmentsFor(0.3f));
}

TEST(SpriteTessellator, PolygonsAndStarsPointUp) {
    for (SpriteShape shape : {SpriteShape::Polygon, SpriteShape::Star}) {
        Sprite sprite;
        sprite.shape = shape;
        // An odd number of sides tells up from down: turned over, the five outer corners would
        // reach only 0.5 * cos 36°, about 0.40.
        sprite.sides = 5;
        sprite.size = {1, 1};
        Mesh mesh = SpriteTessellator::Tessellate(sprite);
        float top = -1;
        for (auto& v : mesh.vertices)
            top = std::max(top, v.y);
        EXPECT_NEAR(top, 0.5f, 1e-6f);
        bool cornerAtTop = false;
        // The height alone does not say where the highest point lies, so a vertex is also required
        // on the vertical axis.
        for (auto& v : mesh.vertices)
            cornerAtTop = cornerAtTop || (std::fabs(v.x) < 1e-6f && std::fabs(v.y - 0.5f) < 1e-6f);
        EXPECT_TRUE(cornerAtTop);
    }
}

TEST(SpriteTessellator, AGradientSpriteLeavesTheFillToItsTextureAndAnEmptySpriteGivesNothing) {
    Sprite sprite;
    // Red differs from the white expected below, so a vertex colour taken from the sprite would be
    // noticed.
    sprite.color = Color(1, 0, 0, 1);
    Gradient gradient;
    gradient.SetKeys({{Color(0, 0, 1, 1), 0}, {Color(0, 1, 0, 1), 1}}, {{1, 0}, {1, 1}});
    sprite.gradient = gradient;
    Mesh mesh = SpriteTessellator::Tessellate(sprite);
    // An empty mesh would let the colour loop pass without checking anything.
    ASSERT_FALSE(mesh.IsEmpty());
    for (auto& color : mesh.colors)
        EXPECT_EQ(color, Color::White());

    // A zero width alone is enough to make the sprite empty, even with a height of 1 and a
    // gradient set.
    sprite.size = {0, 1};
    EXPECT_TRUE(SpriteTessellator::Tessellate(sprite).IsEmpty());
}

} // namespace
