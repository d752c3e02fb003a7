#pragma once

#include "board/ISlotsBody.h"
#include "platform/ShapeMeshBuilder.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"

#include <vector>

// The outline of an area of the field: a strip along every side of the area's cells that does not
// border another cell of the area, drawn in the cells' own space (cell (x, y) spans x · 0.7 to
// (x + 1) · 0.7, and the same in y). Layout blocks add their slots to it; a slot body carries it
// as its field-area renderer. Coordinates are only ever added, so the outline is the union of
// everything given to it.
namespace KMatchThree::Core {

class SlotRenderer final : public Platform::ComponentOf<SlotRenderer, Platform::ShapeMeshBuilder>,
                           public IFieldAreaRenderer {
public:
    // The side of one cell in world units.
    static constexpr float CellSide = 0.7f;

    Platform::Color color = Platform::Color::White();
    // The strip's width inside the area, in world units.
    float width = 0.05f;

    // Appends each coordinate that the renderer does not hold yet, in the given order, and marks
    // the mesh for rebuilding. The null point is no cell and is left out.
    void AddPoints(const std::vector<Platform::GridPoint>& points) override;
    const std::vector<Platform::GridPoint>& Points() const { return points; }
    bool Contains(Platform::GridPoint point) const;

    // The component's keys, then "color", "width". The coordinates come from play, not from the
    // template, and are not stored.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void FillMesh() override;

private:
    std::vector<Platform::GridPoint> points;
};

} // namespace KMatchThree::Core
