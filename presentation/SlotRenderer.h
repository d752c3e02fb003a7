#pragma once

#include "board/ISlotsBody.h"
#include "platform/ShapeMeshBuilder.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"

#include <vector>

namespace Platform {
enum class SideFlags : int;
}

// One flat, rounded area over a set of field cells: the board's plate under the slots, a layout
// block's plate, and the short-lived shapes of line waves and slot highlights. The mesh covers
// the cells, inset from the group's outer edge by the offset, with rounded convex (outer) and
// concave (inner) corners, in one vertex colour. Cell (x, y) spans x · 0.7 .. (x + 1) · 0.7 in
// the object's space (or is centred on (x · 0.7, y · 0.7) with fromSlotCenter).
//
// A fill builds, for every cell, an inner face whose corners are shared with its neighbours;
// pulls the free sides in by offset + borderSize; puts a border strip borderSize wide on every
// free side; and closes each corner with a fan: convex where both sides of a corner are free,
// concave where both are taken but the cell across the corner is not. The owner (the slot
// body, the effects) hands it cells; the builder fills the mesh when it is next drawn, at once
// through RebuildImmediate or when a clip changed the object.
namespace KMatchThree::Core {

class SlotRenderer final : public Platform::ComponentOf<SlotRenderer, Platform::ShapeMeshBuilder>,
                           public IFieldAreaRenderer {
public:
    // The side of one cell in world units.
    static constexpr float SlotSize = 0.7f;

    // Texture coordinates in cell units instead of the area's extent.
    bool fromSlotCenter = false;
    OptimizeMode optimizeMesh = DefaultOptimizeMode;
    bool slotBaseUV = false;

    // Replaces the cells; the mesh is filled before it is next used.
    void Rebuild(const std::vector<Platform::GridPoint>& cells);
    // Replaces the cells and fills the mesh now.
    void RebuildImmediate(const std::vector<Platform::GridPoint>& cells);
    // Appends each cell not held yet, in the given order; the null point is no cell.
    void AddPoints(const std::vector<Platform::GridPoint>& cells) override;
    // The cells as given (repeats included).
    const std::vector<Platform::GridPoint>& GetSlots() const { return points; }
    // Whether the cell was among those of the last fill.
    bool IsThereSlot(int x, int y) const;
    bool IsThereSlot(Platform::GridPoint point) const { return IsThereSlot(point.x, point.y); }

    // The lower left corner of a cell.
    Platform::Vector2 CoordToVector(Platform::GridPoint point) const { return CoordToVector(point.x, point.y); }
    Platform::Vector2 CoordToVector(int x, int y) const;

    // The vertex colour: each component clamped to 0..1, times 255, halves to even.
    Platform::Color32 Color() const;
    void SetColor(Platform::Color32 value);
    float Offset() const { return m_Offset; }
    void SetOffset(float value);
    float OuterCornerRadius() const { return m_OuterCornerRadius; }
    void SetOuterCornerRadius(float value);
    float InnerCornerRadius() const { return m_InnerCornerRadius; }
    void SetInnerCornerRadius(float value);
    int OuterCornerDetails() const { return m_OuterCornerDetails; }
    void SetOuterCornerDetails(int value);
    int InnerCornerDetails() const { return m_InnerCornerDetails; }
    void SetInnerCornerDetails(int value);
    // The strip width of the last fill.
    float BorderSize() const { return borderSize; }

    // Sample cells to look at the shape with: a ring of twelve cells with a notch, and a row of
    // five.
    void PreviewShape();
    void PreviewLine();

    // A clip changed the object: the new values show in this frame.
    void OnAnimate() override;

    // The component's keys, then "m_Color", "m_Offset", "m_OuterCornerRadius",
    // "m_InnerCornerRadius", "m_OuterCornerDetails", "m_InnerCornerDetails", "fromSlotCenter",
    // "optimizeMesh", "slotBaseUV". The cells come from play and are not stored.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void FillMesh() override;

private:
    struct Point;
    struct Face;
    struct InnerMeshFace;
    struct BorderFace;
    struct Fill;

    Platform::Color m_Color{255, 255, 255, 255};
    float m_Offset = 0;
    float m_OuterCornerRadius = 0.1f;
    float m_InnerCornerRadius = 0.1f;
    int m_OuterCornerDetails = 5;
    int m_InnerCornerDetails = 5;

    std::vector<Platform::GridPoint> points;
    // The distinct cells of the last fill, row by row from the bottom.
    std::vector<Platform::GridPoint> slotHash;
    float borderSize = 0;
};

} // namespace KMatchThree::Core
