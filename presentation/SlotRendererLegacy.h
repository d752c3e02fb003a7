#pragma once

#include "platform/EntityBody.h"
#include "platform/Rect.h"
#include "platform/SideFlags.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
struct Mesh;
class MeshRenderer;
} // namespace Platform

// The older field-area plate: square cell quads, straight border strips and rectangular corner
// pieces, whose second texture channel points into fixed rectangles of a texture atlas (cell
// quads carry (-1, 0) there), built into a mesh of its own. Nothing in play makes one; a template
// that carries it gets a plate over the cells it is handed, rebuilt at most once per frame after
// the cells changed (whoever runs frames calls UpdateAll). Cell (x, y) spans x · 0.7 .. (x + 1) · 0.7.
//
// A build gives every cell a quad (drawn when innerMesh), joins equal corners, splits corners
// where two cells touch only diagonally when the area is inset, finds the free sides (straight
// ones, and diagonal ones whose two neighbouring sides are both free or both taken), moves free
// edges inwards by their side's offset, and puts a corner piece on each diagonal border and a
// strip outside each straight one. Faces draw in ascending sortID (x - 100 · y, so rows from the
// top down and cells left to right), ties in build order.
namespace KMatchThree::Core {

class SlotRendererLegacy final : public Platform::ComponentOf<SlotRendererLegacy, Platform::EntityBody> {
public:
    static constexpr float SlotSize = 0.7f;
    inline static const std::string MeshSuffix = "_SRMesh";

    struct Point {
        Platform::Vector3 position;
        int ID = -1;
        Platform::Vector2 uv1;
        Platform::Vector2 uv2;
    };
    // Corners are indices into the build's points.
    struct Face {
        int sortID = 0;
        int bl = -1, br = -1, tl = -1, tr = -1;
        bool visible = true;
    };
    struct Cell {
        Platform::GridPoint coord;
        // Index into the build's faces; cells that exist only for a junction's borders have a face
        // of their own that is not drawn.
        int face = -1;
        Platform::SideFlags near = Platform::SideFlags::Null;
        int sortID = 0;
    };
    struct Border {
        int cell = -1;
        Platform::SideFlags side = Platform::SideFlags::Null;
        bool outer = false;
    };
    struct Triangle {
        int a = 0, b = 0, c = 0;
    };

    SlotRendererLegacy();
    // A copy keeps the settings and the cells; its mesh is its own.
    SlotRendererLegacy(const SlotRendererLegacy& other);
    ~SlotRendererLegacy() override;

    // Builds every renderer whose cells changed since its last build.
    static void UpdateAll();

    // Stored settings.
    std::string material;
    bool rewriteMaterial = false;
    Platform::Color color = Platform::Color::White();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    float offsetLeft = 0, offsetRight = 0, offsetTop = 0, offsetBottom = 0;
    float sizeLeft = 0, sizeRight = 0, sizeTop = 0, sizeBottom = 0;
    bool innerMesh = true;
    Platform::Rect oTL, oTR, oBL, oBR;
    Platform::Rect iTL, iTR, iBL, iBR;
    Platform::Rect BL, BR, BB, BT;

    // Adds each cell not held yet; the build follows.
    void AddSlots(const std::vector<Platform::GridPoint>& cells);
    void AddSlot(Platform::GridPoint cell);
    void Rebuild() { isDirty = true; }
    void Rebuild(const std::vector<Platform::GridPoint>& cells);
    // No cells and an empty mesh at once.
    void Clear();
    void RebuildImmediate();
    // The per-frame build: only when the cells changed.
    void Update();
    bool IsDirty() const { return isDirty; }
    const std::vector<Platform::GridPoint>& Slots() const { return slots; }
    // None before the first build or clear.
    const std::shared_ptr<Platform::Mesh>& GetMesh() const { return mesh; }

    // The strip width of a straight side in cells; 0 for any other side.
    float BorderSize(Platform::SideFlags side) const;
    // The atlas rectangle of a straight side; any other side is an error "The side is not straight".
    const Platform::Rect& BorderRect(Platform::SideFlags side) const;
    // The atlas rectangles of the corner pieces of a diagonal side; a straight side is an error
    // "The side is straight". The outer ones cross over (TopRight gives oBR).
    const Platform::Rect& OuterCornerRect(Platform::SideFlags side) const;
    const Platform::Rect& InnerCornerRect(Platform::SideFlags side) const;

    // A sample to look at the plate with: the ring of twelve cells with a notch.
    void Preview();

    // The body's keys, then "material", "rewriteMaterial", "color", "sortingLayer",
    // "sortingOrder", the offsets, the sizes, "innerMesh" and the twelve rectangles (each as
    // "x;y;width;height"). The cells come from play and are not stored.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    struct Build;

    std::shared_ptr<Platform::MeshRenderer> Renderer();
    float Offset(Platform::SideFlags side) const;

    std::vector<Platform::GridPoint> slots;
    std::shared_ptr<Platform::Mesh> mesh;
    std::weak_ptr<Platform::MeshRenderer> renderer;
    bool isDirty = false;
};

} // namespace KMatchThree::Core
