/*
 * Builds a triangle mesh for a sprite by tracing its outline and joining the points to an inner
 * point. Tessellate picks the outline by shape, SegmentsFor sets how finely curves are cut, and
 * Fan makes the triangles; a ring has a hole, so it gets a band of triangles instead. Vertices are
 * added through Vertex, which keeps positions, colours and texture coordinates the same length.
 * Outlines run counter-clockwise, which gives the triangles the same winding.
 */
#include "platform/window/SpriteTessellator.h"

#include "platform/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float Pi = 3.14159265358979f;

// Angle 0 is the right end and Pi / 2 the top. With unequal radii the angle is the ellipse's
// parameter, not the true direction of the point.
Vector2 OnEllipse(Vector2 radii, float angle) {
    return {radii.x * std::cos(angle), radii.y * std::sin(angle)};
}

// The heart curve (x = 16 sin³ t, y = 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t) fitted to the box,
// counter-clockwise from the top notch; from t 0 to pi it is the left half.
constexpr float HeartTop = 12.0f, HeartBottom = -17.0f;

Vector2 OnHeart(Vector2 half, float t) {
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // Shifts and scales the curve's height to the box. At t 0 the curve's y is 5, so the notch
    // lies at (5 + 2.5) / 14.5, about 0.52 of the half height; at t Pi it is -17, exactly the
    // bottom edge.
    float middle = (HeartTop + HeartBottom) / 2, reach = (HeartTop - HeartBottom) / 2;
    return {-x / 16 * half.x, (y - middle) / reach * half.y};
}

// One half of a cracked heart: the curve's half, then the crack's zigzag back up the middle.
std::vector<Vector2> HeartHalf(Vector2 half, int segments, bool left) {
    std::vector<Vector2> outline;
    // Both ends are included, so the outline holds the notch first and the bottom tip last, which
    // the crack below relies on.
    for (int step = 0; step <= segments; ++step) {
        float t = Pi * static_cast<float>(step) / static_cast<float>(segments);
        Vector2 point = OnHeart(half, t);
        outline.push_back(left ? point : Vector2{-point.x, point.y});
    }
    // Sideways offsets as fractions of the half width. Both halves use the same ones, so their
    // torn edges match before they are moved apart.
    const float crack[] = {0.12f, -0.1f, 0.1f, -0.08f, 0.0f};
    Vector2 bottom = outline.back(), top = outline.front();
    for (int i = 0; i < 5; ++i) {
        // Runs from 1/6 to 5/6 of the way up, leaving out the tip and the notch, which are already
        // in the outline.
        float along = static_cast<float>(i + 1) / 6;
        Vector2 point{crack[i] * half.x, bottom.y + (top.y - bottom.y) * along};
        outline.push_back(point);
    }
    // Mirroring turned the right half clockwise; reversing it restores the common winding.
    if (!left)
        std::reverse(outline.begin(), outline.end());
    return outline;
}

} // namespace

int SpriteTessellator::SegmentsFor(float radius) {
    float pixels = radius * PixelsPerUnit;
    // Also catches NaN, and keeps tiny radii away from acos, whose argument would drop below -1
    // under half of Sharpness.
    if (!(pixels > Sharpness)) return FewestSegments;
    // A chord of angle a strays r (1 - cos(a / 2)) from its arc.
    double step = 2 * std::acos(1 - static_cast<double>(Sharpness) / pixels);
    // Rounded up to a multiple of four so that a rounded corner gets a whole quarter. A radius of
    // 0.5 is 80 pixels, needs about 34.6 segments and gets 36.
    double wanted = std::ceil(2 * Pi / step / 4) * 4;
    // Clamped as a double, because a huge radius can make the count infinite, which must not reach
    // the conversion to int.
    return static_cast<int>(std::clamp(wanted, double{FewestSegments}, double{MostSegments}));
}

Mesh SpriteTessellator::Tessellate(const Sprite& sprite) {
    Mesh mesh;
    Vector2 size{std::abs(sprite.size.x), std::abs(sprite.size.y)};
    // Vertex divides by the size, so a sprite with a zero side must stop here with an empty mesh.
    if (size.x <= 0 || size.y <= 0) return mesh;
    Color color = sprite.gradient ? Color::White() : sprite.color;
    Vector2 half = size / 2;
    std::vector<Vector2> outline;
    switch (sprite.shape) {
    case SpriteShape::RoundedRectangle: {
        // The radius cannot pass half the shorter side: a 2 by 1 sprite with radius 0.8 gets 0.5,
        // and its short sides become half circles.
        float radius = std::clamp(sprite.cornerRadius, 0.0f, std::min(half.x, half.y));
        if (radius <= 0) {
            outline = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
            break;
        }
        // Counter-clockwise from the bottom right corner, each corner a quarter circle.
        const int quarter = SegmentsFor(radius) / 4;
        // The order must match the angles below: corner 0 sweeps from -90 to 0 degrees, corner 1
        // from 0 to 90, and so on.
        const Vector2 centres[] = {{half.x - radius, -half.y + radius},
                                   {half.x - radius, half.y - radius},
                                   {-half.x + radius, half.y - radius},
                                   {-half.x + radius, -half.y + radius}};
        for (int corner = 0; corner < 4; ++corner)
            for (int step = 0; step <= quarter; ++step) {
                float angle = (static_cast<float>(corner) - 1 +
                               static_cast<float>(step) / static_cast<float>(quarter)) * Pi / 2;
                outline.push_back(centres[corner] + OnEllipse({radius, radius}, angle));
            }
        break;
    }
    case SpriteShape::Ellipse: {
        const int segments = SegmentsFor(std::max(half.x, half.y));
        // The starting point is not repeated at the end, since Fan closes the outline itself.
        for (int step = 0; step < segments; ++step)
            outline.push_back(
                OnEllipse(half, 2 * Pi * static_cast<float>(step) / static_cast<float>(segments)));
        break;
    }
    case SpriteShape::Polygon: {
        int sides = std::max(sprite.sides, 3);
        for (int corner = 0; corner < sides; ++corner)
            outline.push_back(
                OnEllipse(half, Pi / 2 + 2 * Pi * static_cast<float>(corner) / static_cast<float>(sides)));
        break;
    }
    case SpriteShape::Star: {
        int points = std::max(sprite.sides, 2);
        float inner = std::clamp(sprite.innerRadius, 0.0f, 1.0f);
        // Even corners are tips and odd ones lie on the inner ellipse. Five points give ten
        // corners 36 degrees apart, starting with a tip at the top.
        for (int corner = 0; corner < points * 2; ++corner) {
            float angle = Pi / 2 + Pi * static_cast<float>(corner) / static_cast<float>(points);
            outline.push_back(OnEllipse(corner % 2 == 0 ? half : half * inner, angle));
        }
        break;
    }
    case SpriteShape::Heart: {
        const int segments = SegmentsFor(std::max(half.x, half.y));
        for (int step = 0; step < segments; ++step)
            outline.push_back(OnHeart(half, 2 * Pi * static_cast<float>(step) / static_cast<float>(segments)));
        break;
    }
    case SpriteShape::BrokenHeart: {
        // Each half leans out from the crack and is fanned from a point inside it.
        const int segments = SegmentsFor(std::max(half.x, half.y)) / 2;
        for (bool left : {true, false}) {
            float side = left ? -1.0f : 1.0f;
            float lean = side * 0.08f;
            std::vector<Vector2> outline;
            // The half is shrunk to 0.92 before it is turned about the sprite's centre and shifted
            // sideways, which leaves room for the gap within the box.
            for (Vector2 point : HeartHalf(half * 0.92f, segments, left))
                outline.push_back({point.x * std::cos(lean) - point.y * std::sin(lean) + side * half.x * 0.06f,
                                   point.x * std::sin(lean) + point.y * std::cos(lean)});
            Fan(mesh, outline, size, color, {side * half.x * 0.45f, half.y * 0.1f});
        }
        // Both halves are already in the mesh, so the shared Fan call below must be skipped.
        return mesh;
    }
    case SpriteShape::Ring:
        Ring(mesh, size, std::clamp(sprite.innerRadius, 0.0f, 1.0f), color,
             SegmentsFor(std::max(half.x, half.y)));
        return mesh;
    case SpriteShape::Rectangle:
    default:
        outline = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        break;
    }
    Fan(mesh, outline, size, color);
    return mesh;
}

// Every outline here is star-shaped around its centre, so a fan from the centre covers it.
void SpriteTessellator::Fan(Mesh& mesh, const std::vector<Vector2>& outline, Vector2 size, Color color,
                            Vector2 from) {
    // Indices come from the mesh's current vertex count, so a second fan can follow the first in
    // one mesh.
    int centre = Vertex(mesh, from, size, color);
    int first = -1, previous = -1;
    for (Vector2 point : outline) {
        int index = Vertex(mesh, point, size, color);
        if (previous >= 0)
            mesh.triangles.insert(mesh.triangles.end(), {centre, previous, index});
        else
            first = index;
        previous = index;
    }
    // Closes the loop. A rectangle has centre 0 and corners 1 to 4, and this adds 0, 4, 1 as its
    // fourth triangle. An empty or single-point outline adds none.
    if (first >= 0 && previous != first)
        mesh.triangles.insert(mesh.triangles.end(), {centre, previous, first});
}

// Indices are counted from 0, so the mesh must be empty on entry. Outer points take even indices
// and inner points odd ones.
void SpriteTessellator::Ring(Mesh& mesh, Vector2 size, float inner, Color color, int segments) {
    Vector2 half = size / 2;
    for (int step = 0; step < segments; ++step) {
        float angle = 2 * Pi * static_cast<float>(step) / static_cast<float>(segments);
        Vertex(mesh, OnEllipse(half, angle), size, color);
        Vertex(mesh, OnEllipse(half * inner, angle), size, color);
    }
    for (int step = 0; step < segments; ++step) {
        int outer = step * 2, hole = outer + 1;
        // The remainder joins the last segment to the first: with 12 segments, step 11 leads back
        // to points 0 and 1.
        int nextOuter = (step + 1) % segments * 2, nextHole = nextOuter + 1;
        mesh.triangles.insert(mesh.triangles.end(), {outer, nextOuter, hole, hole, nextOuter, nextHole});
    }
}

int SpriteTessellator::Vertex(Mesh& mesh, Vector2 position, Vector2 size, Color color) {
    mesh.vertices.emplace_back(position);
    mesh.colors.push_back(color);
    mesh.uv.push_back({position.x / size.x + 0.5f, position.y / size.y + 0.5f});
    return static_cast<int>(mesh.vertices.size()) - 1;
}

} // namespace Platform
