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
    // Segments of a full ellipse and of a quarter circle of a rounded corner.
    static constexpr int EllipseSegments = 48;
    static constexpr int CornerSegments = 8;

    static Mesh Tessellate(const Sprite& sprite);

private:
    static void Fan(Mesh& mesh, const std::vector<Vector2>& outline, Vector2 size, Color color);
    static void Ring(Mesh& mesh, Vector2 size, float inner, Color color);
    static int Vertex(Mesh& mesh, Vector2 position, Vector2 size, Color color);
};

} // namespace Platform
