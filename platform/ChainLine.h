#pragma once

#include "platform/ShapeMeshBuilder.h"
#include "utility/Vector.h"

#include <cstddef>
#include <vector>

// A 2D line through points in its object's space: the chain the player draws over the field, the
// stretched line of a feed-line effect, the map's level line. It fills its mesh with a band of
// `width` along the points, rounded at every point, in white, so the mesh renderer beside it
// (when the body has one) draws it in its tint. `tilingLength` is how many world units one repeat
// of the texture covers along the line. A change of the points fills the mesh again before it is
// next drawn.
namespace Platform {

class ChainLine final : public ComponentOf<ChainLine, ShapeMeshBuilder> {
public:
    float tilingLength = 1;

    const std::vector<Vector2>& Points() const { return points; }
    void SetPoints(std::vector<Vector2> value);
    void AddPoint(Vector2 point);
    // Nothing for an index outside the points.
    void SetPoint(std::size_t index, Vector2 point);
    void Clear();

    float Width() const { return width; }
    void SetWidth(float value);

    // The component's keys, then "tilingLength" and "width"; the points come from play.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void FillMesh() override;

private:
    std::vector<Vector2> points;
    float width = 0.1f;
};

} // namespace Platform
