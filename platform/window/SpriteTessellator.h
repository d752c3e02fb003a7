#pragma once

#include "platform/Mesh.h"

// Cuts a procedural sprite into triangles centred on the origin, in the sprite's own units: a
// rectangle, a rounded rectangle, an ellipse, a regular polygon, a star or a ring of the sprite's
// size. Every vertex carries the sprite's colour (white for a gradient sprite, whose fill comes
// from a gradient texture read by the texture coordinates) and texture coordinates running from
// 0 at the bottom left of the sprite's box to 1 at its top right. The scene renderer calls it for
// every sprite it draws.
namespace Platform {

class Sprite;

class SpriteTessellator {
public:
    // The most and fewest segments of a full circle; a quarter circle of a rounded corner takes
    // a quarter of its circle's.
    static constexpr int MostSegments = 48;
    static constexpr int FewestSegments = 12;
    // Curves are cut for this sharpness: no segment strays more than a third of a pixel from
    // the curve on a phone's screen (about 160 pixels a world unit), so small shapes take few.
    static constexpr float PixelsPerUnit = 160;
    static constexpr float Sharpness = 0.33f;

    static Mesh Tessellate(const Sprite& sprite);
    // The segments of a full circle of the radius in world units: a multiple of four between
    // FewestSegments and MostSegments.
    static int SegmentsFor(float radius);

private:
    static void Fan(Mesh& mesh, const std::vector<Vector2>& outline, Vector2 size, Color color,
                    Vector2 from = {});
    static void Ring(Mesh& mesh, Vector2 size, float inner, Color color, int segments);
    static int Vertex(Mesh& mesh, Vector2 position, Vector2 size, Color color);
};

} // namespace Platform
