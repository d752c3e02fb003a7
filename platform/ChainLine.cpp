/*
 * Builds a triangle mesh from a list of points: a quad between neighbouring points and a polygon
 * over each point. The editing methods change only the stored data and call MarkDirty; the shapes
 * themselves are made in FillMesh, from whatever points and width are stored when it runs. Texture
 * coordinates are assigned there last, after the quads and caps have been added.
 */
#include "platform/ChainLine.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <cmath>
#include <numbers>

namespace Platform {

namespace {

// Corners of the round cap laid over every point, enough for a smooth look at field sizes.
constexpr int CapCorners = 12;

} // namespace

void ChainLine::SetPoints(std::vector<Vector2> value) {
    points = std::move(value);
    MarkDirty();
}

void ChainLine::AddPoint(Vector2 point) {
    points.push_back(point);
    MarkDirty();
}

void ChainLine::SetPoint(std::size_t index, Vector2 point) {
    if (index >= points.size())
        return;
    points[index] = point;
    MarkDirty();
}

void ChainLine::Clear() {
    // An already empty line has nothing to rebuild, so it is not marked dirty.
    if (points.empty())
        return;
    points.clear();
    MarkDirty();
}

void ChainLine::SetWidth(float value) {
    width = value;
    MarkDirty();
}

void ChainLine::FillMesh() {
    // The negated comparison also turns away a NaN width, which `width <= 0` would let through.
    if (!(width > 0))
        return;
    const float half = width * 0.5f;
    const Color white = Color::White();
    // A band per segment; a segment of no length draws nothing but its caps.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vector2 a = points[i - 1];
        const Vector2 b = points[i];
        const Vector2 along = b - a;
        const float length = along.Magnitude();
        if (!(length > 0))
            continue;
        // (-y, x) is the direction turned a quarter left, and half / length scales it to half the
        // width. With width 2, a segment from (0, 0) to (4, 0) gives side (0, 1), so the band
        // covers y from -1 to 1.
        const Vector2 side = Vector2(-along.y, along.x) * (half / length);
        AddQuad(a - side, a + side, b - side, b + side, white);
    }
    // Round caps hide the gaps at the bends.
    for (const Vector2& point : points) {
        std::vector<Vector2> cap;
        cap.reserve(CapCorners);
        for (int corner = 0; corner < CapCorners; ++corner) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(corner) / CapCorners;
            cap.emplace_back(point.x + std::cos(angle) * half, point.y + std::sin(angle) * half);
        }
        AddPolygon(cap, white);
    }
    const float tiling = tilingLength > 0 ? tilingLength : 1;
    // With tiling 2, a vertex 3 units right of the bounds' left edge gets u = 1.5; v runs from 0
    // to 1 over the height, or stays 0 when the bounds are flat.
    SetUVs([tiling](const Rect& bounds, Vector2 position) {
        return Vector2((position.x - bounds.x) / tiling, bounds.height > 0 ? (position.y - bounds.y) / bounds.height : 0);
    });
}

void ChainLine::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("tilingLength", tilingLength);
    writer.Write("width", width);
}

void ChainLine::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("tilingLength", tilingLength);
    if (reader.Read("width", width))
        MarkDirty();
}

} // namespace Platform
