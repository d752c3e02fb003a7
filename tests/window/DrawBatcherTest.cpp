/*
 * Checks how meshes are gathered into shared vertex and index lists and split into draws by
 * material, and how cut sprite meshes are cached. One small triangle serves as input for the
 * batcher, so expected positions, colours and indices can be worked out by hand. The cache tests
 * count cuts to tell a reused mesh from a new one.
 */
#include "platform/window/DrawBatcher.h"
#include "platform/Mesh.h"
#include "platform/Sprite.h"
#include "platform/window/SpriteMeshCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Platform;

Mesh Triangle() {
    Mesh mesh;
    mesh.vertices = {{0, 0}, {1, 0}, {0, 1}};
    // Only the first vertex is tinted, so a product with the tint can be told from a plain
    // overwrite.
    mesh.colors = {Color(1, 0.5f, 0.5f, 1), Color::White(), Color::White()};
    mesh.uv = {{0, 0}, {1, 0}, {0, 1}};
    mesh.triangles = {0, 1, 2};
    return mesh;
}

TEST(DrawBatcher, RunsOfOneMaterialShareADrawInDrawOrder) {
    DrawBatcher batcher;
    Mesh triangle = Triangle();
    // Both parts count when materials are compared: 7 with the flag and 7 without it go into
    // separate draws.
    const DrawBatcher::Material plain{0, false}, texture{7, false}, repeating{7, true};
    for (auto material : {plain, plain, texture, texture, repeating, plain})
        EXPECT_TRUE(batcher.Add(triangle, {}, material));
    auto& batches = batcher.Batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].material, plain);
    EXPECT_EQ(batches[0].indexCount, 6u);
    EXPECT_EQ(batches[1].material, texture);
    EXPECT_EQ(batches[1].firstIndex, 6u);
    EXPECT_EQ(batches[1].indexCount, 6u);
    EXPECT_EQ(batches[2].material, repeating);
    // Going back to a material after another is a new draw, so the order stays.
    EXPECT_EQ(batches[3].material, plain);
    // The draws before it hold 6, 6 and 3 indices, so this one starts at 15.
    EXPECT_EQ(batches[3].firstIndex, 15u);
    // Each mesh's indices point at its own vertices.
    EXPECT_EQ(batcher.Vertices().size(), 18u);
    EXPECT_EQ(batcher.Indices()[15], 15u);
    EXPECT_EQ(batcher.Indices()[17], 17u);

    batcher.Clear();
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_TRUE(batcher.Vertices().empty());
}

TEST(DrawBatcher, PlacementTintAndTextureTransformGoIntoTheVertices) {
    DrawBatcher batcher;
    // Scaled by 2, turned a quarter, moved to (5, 1).
    Affine2D world{{0, 2}, {-2, 0}, {5, 1}};
    // The point (1, 0) lands at (5, 1) + (0, 2) = (5, 3). The first vertex's red becomes 1 × 0.5
    // and its green 0.5 × 1. Texture coordinates are scaled, then shifted: 1 × 2 + 0.25 = 2.25 and
    // 1 × 3 + 0.5 = 3.5.
    batcher.Add(Triangle(), world, {3, true}, Color(0.5f, 1, 1, 0.5f), {2, 3}, {0.25f, 0.5f});
    auto& v = batcher.Vertices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[1].x, 5);
    EXPECT_FLOAT_EQ(v[1].y, 3);
    EXPECT_FLOAT_EQ(v[2].x, 3);
    EXPECT_FLOAT_EQ(v[2].y, 1);
    EXPECT_FLOAT_EQ(v[0].r, 0.5f);
    EXPECT_FLOAT_EQ(v[0].g, 0.5f);
    EXPECT_FLOAT_EQ(v[0].a, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 2.25f);
    EXPECT_FLOAT_EQ(v[2].v, 3.5f);
}

TEST(DrawBatcher, TrianglesOutsideTheMeshAreLeftOutAndAnEmptyMeshAddsNothing) {
    DrawBatcher batcher;
    Mesh broken = Triangle();
    // With three vertices, valid indices are 0 to 2. The first triple goes too high, the second is
    // negative and the last is incomplete, so no triangle is left.
    broken.triangles = {0, 1, 3, 0, -1, 2, 0, 1};
    EXPECT_FALSE(batcher.Add(broken, {}, {}));
    EXPECT_TRUE(batcher.Vertices().empty());
    EXPECT_TRUE(batcher.Batches().empty());
    broken.triangles = {0, 1, 9, 2, 1, 0};
    EXPECT_TRUE(batcher.Add(broken, {}, {}));
    // The indices start from 0 because the refused mesh above left no vertices behind.
    EXPECT_EQ(batcher.Indices(), (std::vector<std::uint32_t>{2, 1, 0}));
    // Colours and texture coordinates a mesh lacks read as white and zero.
    Mesh bare;
    bare.vertices = {{0, 0}, {1, 0}, {0, 1}};
    bare.triangles = {0, 1, 2};
    EXPECT_TRUE(batcher.Add(bare, {}, {}));
    EXPECT_FLOAT_EQ(batcher.Vertices().back().r, 1);
    EXPECT_FLOAT_EQ(batcher.Vertices().back().u, 0);
}

TEST(SpriteMeshCache, ASpriteIsCutOnceUntilItsShapeChangesAndForgottenWhenGone) {
    SpriteMeshCache cache;
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = SpriteShape::Ellipse;
    std::size_t vertices = cache.Get(sprite).VertexCount();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cache.Get(sprite).VertexCount(), vertices);
    EXPECT_EQ(cache.Cuts(), 1u);

    sprite->shape = SpriteShape::Rectangle;
    EXPECT_EQ(cache.Get(sprite).VertexCount(), 5u);
    sprite->color = Color(1, 0, 0, 1);
    EXPECT_EQ(cache.Get(sprite).colors[0], sprite->color);
    // One cut each for the ellipse, the rectangle and the new colour. Colour counts as a change
    // because it is stored in the mesh's vertices.
    EXPECT_EQ(cache.Cuts(), 3u);

    auto other = std::make_shared<Sprite>();
    cache.Get(other);
    EXPECT_EQ(cache.Size(), 2u);
    // The cache must not keep the sprite alive, or the sweep would find nothing to drop.
    other.reset();
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 1u);
}

} // namespace
