/*
 * Builds the plate of a set of cells as separate quads: one per cell, plus corner pieces and edge
 * strips textured from an atlas. Added cells set isDirty, and UpdateAll walks the list of live
 * renderers and rebuilds the dirty ones that are active. A rebuild fills a temporary Build whose
 * records refer to each other by index, and then turns its points into vertices and its faces into
 * sorted triangles. The steps of a Build must keep their order, because each reads neighbour
 * flags, borders or moved points left by the earlier ones.
 */
#include "presentation/SlotRendererLegacy.h"

#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "serialization/NumberText.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace KMatchThree::Core {

using Platform::GridPoint;
using Platform::Rect;
using Platform::SideFlags;
using Platform::Sides;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// Never destroyed: templates held by the program's statics still leave it at exit.
std::vector<SlotRendererLegacy*>& Live() {
    // Holds plain pointers, so the constructors and the destructor must keep the list exact.
    static auto* live = new std::vector<SlotRendererLegacy*>();
    return *live;
}

bool Has(SideFlags flags, SideFlags side) { return Sides::Has(flags, side); }

// Diagonal sides are flags of their own: their halves are read from their grid steps.
bool Rightwards(SideFlags side) { return Sides::Offset(side).x > 0; }
bool Upwards(SideFlags side) { return Sides::Offset(side).y > 0; }

// The corner of a cell at a diagonal side, in grid corner units.
GridPoint CornerKey(GridPoint cell, SideFlags diagonal) {
    // Cells around one corner get the same key: the top right of (2, 1) and the bottom left of (3,
    // 2) are both (3, 2). Cells uses this to share points.
    return {cell.x + (Rightwards(diagonal) ? 1 : 0), cell.y + (Upwards(diagonal) ? 1 : 0)};
}

Vector3 CornerPosition(GridPoint key) {
    return {static_cast<float>(key.x) * SlotRendererLegacy::SlotSize,
            static_cast<float>(key.y) * SlotRendererLegacy::SlotSize, 0};
}

std::string RectText(const Rect& rect) {
    using Kovrel::Serialization::NumberText::FormatFloat;
    // The order and the separator must match what ReadRect takes apart.
    return FormatFloat(rect.x) + ";" + FormatFloat(rect.y) + ";" + FormatFloat(rect.width) + ";" +
           FormatFloat(rect.height);
}

// Changes the rectangle only after four numbers have been read. A missing key leaves it as it was
// without a message; a part that is no number, or too few parts, leaves it too and logs an error.
void ReadRect(Kovrel::Serialization::Reader& reader, const char* key, Rect& rect) {
    std::string text;
    if (!reader.Read(key, text))
        return;
    float parts[4] = {};
    std::size_t at = 0;
    int count = 0;
    for (; count < 4; ++count) {
        auto end = text.find(';', at);
        auto value = Kovrel::Serialization::NumberText::TryParseFloat(
            std::string_view(text).substr(at, end == std::string::npos ? std::string::npos : end - at));
        // Leaves count below 4, which leads to the error below.
        if (!value)
            break;
        parts[count] = *value;
        // The last part has no separator after it, so it is counted here before the loop is left.
        if (end == std::string::npos) {
            ++count;
            break;
        }
        at = end + 1;
    }
    if (count != 4 || text.find(';', at) != std::string::npos) {
        Kovrel::KDebug::Log::Error(std::string("The rectangle \"") + key + "\" is not x;y;width;height: \"" + text + "\"");
        return;
    }
    rect = Rect(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace

// One build's records: the cells, the faces and their points, the borders.
struct SlotRendererLegacy::Build {
    // Cells, faces, points and borders name each other by index, never by pointer, since the
    // vectors grow during the build. A point's index also becomes its vertex index in the mesh, so
    // points must not be removed or reordered.
    const SlotRendererLegacy& owner;
    std::vector<Cell> cells;
    // Cells that only carry the borders of a diagonal junction: their faces are never drawn.
    std::vector<bool> transient;
    // Finds drawn cells and junction cells alike; transient, which runs parallel to cells, tells
    // them apart.
    std::map<std::pair<int, int>, int> cellAt;
    std::vector<Face> faces;
    std::vector<Point> points;
    std::vector<Border> borders;

    explicit Build(const SlotRendererLegacy& owner) : owner(owner) {}

    int CellAt(GridPoint coord) const {
        auto found = cellAt.find({coord.x, coord.y});
        return found == cellAt.end() ? -1 : found->second;
    }
    bool IsReal(GridPoint coord) const {
        int index = CellAt(coord);
        return index >= 0 && !transient[index];
    }
    int& Corner(Face& face, SideFlags diagonal) {
        // A straight side would fall through to the top right corner, so only diagonals may be
        // passed.
        switch (diagonal) {
        case SideFlags::BottomLeft: return face.bl;
        case SideFlags::BottomRight: return face.br;
        case SideFlags::TopLeft: return face.tl;
        default: return face.tr;
        }
    }
    // The place of a cell's corner at a diagonal side; a junction's cell has no points and sits
    // where the grid puts it (junctions are made only when nothing is inset).
    Vector3 CornerOf(int cell, SideFlags diagonal) {
        if (transient[cell])
            return CornerPosition(CornerKey(cells[cell].coord, diagonal));
        return points[Corner(faces[cells[cell].face], diagonal)].position;
    }
    int AddPoint(Vector3 position, Vector2 uv2 = {}) {
        // Returns the new point's index. The vector may move as it grows, so callers keep indices
        // and not references to points.
        Point point;
        point.position = position;
        point.uv2 = uv2;
        points.push_back(point);
        return static_cast<int>(points.size()) - 1;
    }
    // A face over the rectangle, with the atlas rectangle in its second channel.
    void AddPiece(const Rect& area, const Rect& atlas, int sortID) {
        // Each piece gets four points of its own, even where pieces touch: the atlas coordinates
        // differ there, and one vertex can hold only one pair.
        Face face;
        face.sortID = sortID;
        face.bl = AddPoint({area.xMin(), area.yMin(), 0}, {atlas.xMin(), atlas.yMin()});
        face.br = AddPoint({area.xMax(), area.yMin(), 0}, {atlas.xMax(), atlas.yMin()});
        face.tl = AddPoint({area.xMin(), area.yMax(), 0}, {atlas.xMin(), atlas.yMax()});
        face.tr = AddPoint({area.xMax(), area.yMax(), 0}, {atlas.xMax(), atlas.yMax()});
        faces.push_back(face);
    }

    // All cells are entered before the second loop looks for neighbours, as a neighbour may come
    // later in the list. The list must hold no repeats, which AddSlot sees to.
    void Cells(const std::vector<GridPoint>& slots) {
        for (auto coord : slots) {
            cellAt[{coord.x, coord.y}] = static_cast<int>(cells.size());
            Cell cell;
            cell.coord = coord;
            // Faces are drawn in rising order of this number, so higher rows come first and a row
            // runs from left to right: (2, 1) gives -98, (2, 0) gives 2 and (3, 0) gives 3. Rows
            // stay apart as long as they span fewer than 100 columns.
            cell.sortID = coord.x - 100 * coord.y;
            cells.push_back(cell);
            transient.push_back(false);
        }
        // Equal corners are one point: they are found by their place on the grid.
        std::map<std::pair<int, int>, int> pointAt;
        auto shared = [&](GridPoint key) {
            // The size of points is the index AddPoint will hand out next, so the value is right
            // only if the point is added straight away when the key is new.
            auto [found, added] = pointAt.try_emplace({key.x, key.y}, static_cast<int>(points.size()));
            if (added)
                AddPoint(CornerPosition(key));
            return found->second;
        };
        for (auto& cell : cells) {
            for (auto side : Sides::All())
                if (IsReal(cell.coord + Sides::Offset(side)))
                    cell.near |= side;
            Face face;
            face.sortID = cell.sortID;
            // A hidden face still keeps its points, because the borders take their places from
            // them; it only yields no triangles.
            face.visible = owner.innerMesh;
            face.bl = shared(CornerKey(cell.coord, SideFlags::BottomLeft));
            face.br = shared(CornerKey(cell.coord, SideFlags::BottomRight));
            face.tl = shared(CornerKey(cell.coord, SideFlags::TopLeft));
            face.tr = shared(CornerKey(cell.coord, SideFlags::TopRight));
            cell.face = static_cast<int>(faces.size());
            faces.push_back(face);
        }
    }

    // Where two cells touch only at a corner and the area is inset, the lower cell takes its own
    // copy of that corner, and the two no longer count each other as neighbours.
    void SplitDiagonalJunctions() {
        // Looking only at the two upper diagonals meets each touching pair once, from its lower
        // cell.
        for (auto& cell : cells) {
            for (auto [diagonal, straight] : {std::pair{SideFlags::TopRight, SideFlags::Right},
                                              std::pair{SideFlags::TopLeft, SideFlags::Left}}) {
                if (!Has(cell.near, diagonal) || Has(cell.near, straight) || Has(cell.near, SideFlags::Top))
                    continue;
                int& corner = Corner(faces[cell.face], diagonal);
                // Only the two touching cells hold this point, since the cells beside the corner
                // are empty. With a copy for the lower cell, Offsets can pull the two corners in
                // opposite directions.
                corner = AddPoint(points[corner].position);
                // With the flags cleared on both cells, Borders finds the diagonal and both sides
                // beside it free and gives each cell an outer corner of its own. Strips also stops
                // reaching towards the other cell.
                cell.near = cell.near & ~diagonal;
                auto& other = cells[CellAt(cell.coord + Sides::Offset(diagonal))];
                other.near = other.near & ~Sides::Mirror(diagonal);
            }
        }
    }

    // Each free straight side gets a border. A free diagonal gets one only if the sides beside it
    // are both free (outer corner) or both taken (inner corner); with just one taken, the edge
    // runs straight past. Because the two agree whenever a diagonal gets this far, testing one of
    // them is enough to set outer.
    void Borders() {
        for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
            SideFlags near = cells[index].near;
            for (auto side : Sides::All()) {
                if (Has(near, side))
                    continue;
                if (Sides::IsSlanted(side)) {
                    bool left = Has(near, Sides::Rotate(side, 1)), right = Has(near, Sides::Rotate(side, -1));
                    if (left != right)
                        continue;
                }
                borders.push_back({index, side, !Has(near, Sides::Rotate(side, 1))});
            }
        }
    }

    int TransientCell(GridPoint coord) {
        int index = CellAt(coord);
        if (index >= 0)
            return index;
        Cell cell;
        cell.coord = coord;
        cell.sortID = coord.x - 100 * coord.y;
        index = static_cast<int>(cells.size());
        cellAt[{coord.x, coord.y}] = index;
        cells.push_back(cell);
        transient.push_back(true);
        return index;
    }

    // Without insets, two cells that touch only at a corner get concave borders on the two empty
    // cells beside that corner.
    void JunctionBorders() {
        // The count is taken before the loop because TransientCell appends to cells. For the same
        // reason the coordinate and the flags are copied: a reference could dangle once the vector
        // grows.
        std::size_t real = cells.size();
        for (std::size_t index = 0; index < real; ++index) {
            GridPoint at = cells[index].coord;
            SideFlags near = cells[index].near;
            // For cells (0, 0) and (1, 1) the empty cells are (1, 0) and (0, 1). The top left of
            // the first and the bottom right of the second are both grid corner (1, 1), so both
            // pieces start from the point where the cells touch.
            if (Has(near, SideFlags::TopRight) && !Has(near, SideFlags::Right) && !Has(near, SideFlags::Top)) {
                borders.push_back({TransientCell({at.x + 1, at.y}), SideFlags::TopLeft, false});
                borders.push_back({TransientCell({at.x, at.y + 1}), SideFlags::BottomRight, false});
            }
            if (Has(near, SideFlags::TopLeft) && !Has(near, SideFlags::Left) && !Has(near, SideFlags::Top)) {
                borders.push_back({TransientCell({at.x - 1, at.y}), SideFlags::TopRight, false});
                borders.push_back({TransientCell({at.x, at.y + 1}), SideFlags::BottomLeft, false});
            }
        }
    }

    std::pair<int, int> Edge(const Face& face, SideFlags side) const {
        // The order within the pair carries no meaning: Offsets collects both points and Strips
        // takes their minimum and maximum.
        switch (side) {
        case SideFlags::Right: return {face.br, face.tr};
        case SideFlags::Left: return {face.bl, face.tl};
        case SideFlags::Top: return {face.tr, face.tl};
        default: return {face.bl, face.br};
        }
    }

    // A point shared by several bordered edges of one side moves once.
    void Offsets() {
        // Offsets are given in cells and scaled by SlotSize; positive ones move the edge inwards.
        // A corner between two free sides moves once for each of them, along its own axis.
        for (auto side : Sides::Straight()) {
            float offset = owner.Offset(side) * SlotSize;
            if (offset == 0)
                continue;
            std::set<int> moving;
            for (auto& border : borders)
                if (border.side == side && !transient[border.cell]) {
                    auto [a, b] = Edge(faces[cells[border.cell].face], side);
                    moving.insert(a);
                    moving.insert(b);
                }
            Vector2 inwards = -Sides::Direction(side) * offset;
            for (int index : moving)
                points[index].position += Vector3(inwards);
        }
    }

    // Needs the final corner places and so runs after Offsets. A corner piece is as wide as its
    // left or right side and as high as its top or bottom side, and is dropped if either size is
    // not above 0.
    void CornerPieces() {
        for (auto diagonal : {SideFlags::TopRight, SideFlags::TopLeft, SideFlags::BottomLeft, SideFlags::BottomRight}) {
            float horizontal = owner.BorderSize(Rightwards(diagonal) ? SideFlags::Right : SideFlags::Left);
            float vertical = owner.BorderSize(Upwards(diagonal) ? SideFlags::Top : SideFlags::Bottom);
            if (!(horizontal > 0 && vertical > 0))
                continue;
            float w = horizontal * SlotSize, h = vertical * SlotSize;
            Vector2 direction = Sides::Direction(diagonal);
            for (std::size_t i = 0; i < borders.size(); ++i) {
                Border border = borders[i];
                if (border.side != diagonal)
                    continue;
                Vector2 q = CornerOf(border.cell, diagonal).XY();
                // The piece lies outside the cell's corner q, with its centre half a width and
                // half a height away towards the diagonal.
                Vector2 centre = q + Vector2(direction.x * w / 2, direction.y * h / 2);
                const Rect& atlas = border.outer ? owner.OuterCornerRect(diagonal) : owner.InnerCornerRect(diagonal);
                AddPiece(Rect::Centered(centre, {w, h}), atlas, cells[border.cell].sortID);
            }
        }
    }

    void Strips() {
        for (auto side : Sides::Straight()) {
            float size = owner.BorderSize(side);
            if (!(size > 0))
                continue;
            float width = size * SlotSize;
            bool vertical = side == SideFlags::Right || side == SideFlags::Left;
            // Left and bottom strips grow towards smaller coordinates, which is why near and far
            // are put in order below.
            float outwards = Rightwards(side) || Upwards(side) ? 1.0f : -1.0f;
            for (std::size_t i = 0; i < borders.size(); ++i) {
                Border border = borders[i];
                if (border.side != side || transient[border.cell])
                    continue;
                // The reference stays good through AddPiece, which adds to faces and points but
                // not to cells.
                const Cell& cell = cells[border.cell];
                auto [a, b] = Edge(faces[cell.face], side);
                Vector3 p = points[a].position, r = points[b].position;
                // across is where the edge lies on the axis of the strip's thickness; low and high
                // bound its run along the other axis.
                float across = vertical ? (p.x + r.x) / 2 : (p.y + r.y) / 2;
                float low = vertical ? std::min(p.y, r.y) : std::min(p.x, r.x);
                float high = vertical ? std::max(p.y, r.y) : std::max(p.x, r.x);
                // A strip reaches on towards a diagonal neighbour by the width of the side there.
                for (int turn : {1, -1}) {
                    SideFlags diagonal = Sides::Rotate(side, turn);
                    if (!Has(cell.near, diagonal))
                        continue;
                    // Taking the side's step from the diagonal's leaves the direction along the
                    // edge: for the top side and a top right neighbour, (1, 1) - (0, 1) = (1, 0),
                    // so the strip grows to the right by the right border's size.
                    SideFlags end = Sides::FromOffset(Sides::Offset(diagonal) - Sides::Offset(side));
                    float more = owner.BorderSize(end) * SlotSize;
                    if (Rightwards(end) || Upwards(end))
                        high += more;
                    else
                        low -= more;
                }
                float near = across, far = across + outwards * width;
                Rect area = vertical ? Rect::MinMax(std::min(near, far), low, std::max(near, far), high)
                                     : Rect::MinMax(low, std::min(near, far), high, std::max(near, far));
                // The atlas rectangle is that of the opposite side: a right-hand strip shows BL, a
                // top strip BB.
                AddPiece(area, owner.BorderRect(Sides::Mirror(side)), cell.sortID);
            }
        }
    }
};

SlotRendererLegacy::SlotRendererLegacy() { Live().push_back(this); }

// Copies settings and cells but neither the mesh nor the remembered mesh renderer, as a shared
// mesh would be cleared and refilled by both objects. A copy with cells starts dirty, so it builds
// a mesh of its own.
SlotRendererLegacy::SlotRendererLegacy(const SlotRendererLegacy& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other),
      ComponentOf<SlotRendererLegacy, Platform::EntityBody>(other), material(other.material),
      rewriteMaterial(other.rewriteMaterial), color(other.color), sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder), offsetLeft(other.offsetLeft), offsetRight(other.offsetRight),
      offsetTop(other.offsetTop), offsetBottom(other.offsetBottom), sizeLeft(other.sizeLeft),
      sizeRight(other.sizeRight), sizeTop(other.sizeTop), sizeBottom(other.sizeBottom), innerMesh(other.innerMesh),
      oTL(other.oTL), oTR(other.oTR), oBL(other.oBL), oBR(other.oBR), iTL(other.iTL), iTR(other.iTR),
      iBL(other.iBL), iBR(other.iBR), BL(other.BL), BR(other.BR), BB(other.BB), BT(other.BT), slots(other.slots),
      isDirty(other.isDirty || !other.slots.empty()) {
    Live().push_back(this);
}

// Without this UpdateAll would follow a dangling pointer.
SlotRendererLegacy::~SlotRendererLegacy() { std::erase(Live(), this); }

void SlotRendererLegacy::UpdateAll() {
    // Held for the pass: a build may make or drop objects.
    std::vector<std::shared_ptr<SlotRendererLegacy>> dirty;
    // The list is only read here and the building waits until it has been walked, because a
    // renderer made or destroyed meanwhile would change it. Objects not held by a shared pointer
    // cannot be locked and are passed over.
    for (auto* renderer : Live())
        if (renderer->isDirty)
            if (auto held = renderer->weak_from_this().lock())
                dirty.push_back(std::static_pointer_cast<SlotRendererLegacy>(held));
    for (auto& renderer : dirty)
        renderer->Update();
}

void SlotRendererLegacy::Update() {
    // An inactive renderer stays dirty and is built by the first update after it becomes active.
    // Testing isDirty again here spares a second build if something rebuilt it earlier in the same
    // pass.
    if (isDirty && IsActiveAndEnabled())
        RebuildImmediate();
}

void SlotRendererLegacy::AddSlots(const std::vector<GridPoint>& cells) {
    for (auto cell : cells)
        AddSlot(cell);
}

// Drops null points and repeats, which keeps the cells distinct as a Build needs them. The search
// is linear, so adding many cells takes quadratic time.
void SlotRendererLegacy::AddSlot(GridPoint cell) {
    if (!cell.IsNull() && std::find(slots.begin(), slots.end(), cell) == slots.end())
        slots.push_back(cell);
    isDirty = true;
}

void SlotRendererLegacy::Rebuild(const std::vector<GridPoint>& cells) {
    // The passed list must not be the renderer's own slots, which are emptied before it is read.
    slots.clear();
    AddSlots(cells);
}

std::shared_ptr<Platform::MeshRenderer> SlotRendererLegacy::Renderer() {
    // The renderer is remembered weakly, so one that has been destroyed is looked up again, or
    // added if the object has none. Without an owner the result is null, which the callers check.
    if (auto held = renderer.lock())
        return held;
    auto object = Owner();
    if (!object)
        return nullptr;
    auto found = object->GetComponent<Platform::MeshRenderer>();
    if (!found)
        found = object->AddComponent<Platform::MeshRenderer>();
    renderer = found;
    return found;
}

void SlotRendererLegacy::Clear() {
    slots.clear();
    // A renderer cleared before its first build still gets an empty mesh to show.
    if (!mesh) {
        mesh = std::make_shared<Platform::Mesh>();
        auto object = Owner();
        mesh->name = (object ? object->Name() : std::string()) + MeshSuffix;
    }
    mesh->Clear();
    if (auto meshRenderer = Renderer())
        meshRenderer->SetMesh(mesh);
}

void SlotRendererLegacy::Preview() {
    // Only marks the renderer dirty; the sample appears with the next update.
    Rebuild({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 3}});
}

void SlotRendererLegacy::RebuildImmediate() {
    // The mesh object is made once and then emptied and refilled, so whoever holds it sees the new
    // shape.
    if (!mesh) {
        mesh = std::make_shared<Platform::Mesh>();
        auto object = Owner();
        mesh->name = (object ? object->Name() : std::string()) + MeshSuffix;
    }
    mesh->Clear();

    Build build(*this);
    build.Cells(slots);
    // One positive offset is enough to need the split, while the junction pieces need all four to
    // be 0. If offsets are only zero or negative, and not all zero, neither step runs.
    bool inset = offsetLeft > 0 || offsetRight > 0 || offsetTop > 0 || offsetBottom > 0;
    if (inset)
        build.SplitDiagonalJunctions();
    build.Borders();
    bool flat = offsetLeft == 0 && offsetRight == 0 && offsetTop == 0 && offsetBottom == 0;
    if (flat)
        build.JunctionBorders();
    build.Offsets();
    // Points below this index belong to cell quads, including split copies; later ones belong to
    // border pieces. It has to be read between the two groups of steps.
    std::size_t quadPoints = build.points.size();
    build.CornerPieces();
    build.Strips();

    for (std::size_t i = 0; i < build.points.size(); ++i) {
        auto& point = build.points[i];
        // Cell quads get (-1, 0) in the second channel, where border pieces carry their atlas
        // coordinates.
        if (i < quadPoints)
            point.uv2 = {-1, 0};
        point.uv1 = point.position.XY() / SlotSize;
        point.ID = static_cast<int>(i);
        mesh->vertices.push_back(point.position);
        mesh->colors.push_back(color);
        mesh->uv.push_back(point.uv1);
        mesh->uv2.push_back(point.uv2);
    }
    // Ties are frequent (a cell's quad, strips and corners share its sortID): they keep build order.
    std::stable_sort(build.faces.begin(), build.faces.end(),
                     [](const Face& a, const Face& b) { return a.sortID < b.sortID; });
    // The sort has moved the faces, so a cell's face index no longer leads to its own face. The
    // corner indices inside each face still hold, because the points were not touched.
    std::vector<Triangle> triangles;
    for (auto& face : build.faces)
        if (face.visible) {
            // Both triangles run clockwise seen from +z. For a unit quad the first has edges (-1,
            // 0) and (-1, 1), whose cross product has z = -1, so the normals point towards -z.
            triangles.push_back({face.br, face.bl, face.tl});
            triangles.push_back({face.tl, face.tr, face.br});
        }
    mesh->normals.assign(mesh->vertices.size(), Vector3());
    for (auto& triangle : triangles) {
        mesh->triangles.insert(mesh->triangles.end(), {triangle.a, triangle.b, triangle.c});
        Vector3 a = mesh->vertices[triangle.a], b = mesh->vertices[triangle.b], c = mesh->vertices[triangle.c];
        Vector3 u = b - a, v = c - a;
        // The cross product is as long as twice the triangle's area, so larger triangles weigh
        // more in a shared vertex's normal.
        Vector3 normal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        for (int index : {triangle.a, triangle.b, triangle.c})
            mesh->normals[index] += normal;
    }
    for (auto& normal : mesh->normals) {
        // Vertices of hidden faces are in no triangle and keep a zero normal; the test avoids
        // dividing by zero for them.
        float length = normal.Magnitude();
        if (length > 0)
            normal = normal / length;
    }

    if (auto meshRenderer = Renderer()) {
        meshRenderer->SetMesh(mesh);
        // Without rewriteMaterial the mesh renderer keeps the material it has, while the sorting
        // values are written on every build.
        if (rewriteMaterial)
            meshRenderer->material = material;
        meshRenderer->SetSortingLayer(sortingLayer);
        meshRenderer->SetSortingOrder(sortingOrder);
    }
    // Cleared last, so a dirty renderer whose build throws stays dirty.
    isDirty = false;
}

float SlotRendererLegacy::BorderSize(SideFlags side) const {
    // Sizes are fractions of a cell, scaled by SlotSize where they are used. A diagonal has no
    // size and gives 0.
    switch (side) {
    case SideFlags::Right: return sizeRight;
    case SideFlags::Left: return sizeLeft;
    case SideFlags::Top: return sizeTop;
    case SideFlags::Bottom: return sizeBottom;
    default: return 0;
    }
}

float SlotRendererLegacy::Offset(SideFlags side) const {
    switch (side) {
    case SideFlags::Right: return offsetRight;
    case SideFlags::Left: return offsetLeft;
    case SideFlags::Top: return offsetTop;
    case SideFlags::Bottom: return offsetBottom;
    default: return 0;
    }
}

const Rect& SlotRendererLegacy::BorderRect(SideFlags side) const {
    // Returns a reference, so there is no neutral value to give for a diagonal and it throws
    // instead.
    switch (side) {
    case SideFlags::Right: return BR;
    case SideFlags::Left: return BL;
    case SideFlags::Top: return BT;
    case SideFlags::Bottom: return BB;
    default: throw Kovrel::InvalidOperationError("The side is not straight");
    }
}

const Rect& SlotRendererLegacy::OuterCornerRect(SideFlags side) const {
    // Top and bottom are crossed while left and right stay: the top right corner of a cell shows
    // oBR.
    switch (side) {
    case SideFlags::TopRight: return oBR;
    case SideFlags::TopLeft: return oBL;
    case SideFlags::BottomRight: return oTR;
    case SideFlags::BottomLeft: return oTL;
    default: throw Kovrel::InvalidOperationError("The side is straight");
    }
}

const Rect& SlotRendererLegacy::InnerCornerRect(SideFlags side) const {
    // Here left and right are crossed while top and bottom stay, unlike for outer corners: the top
    // right shows iTL.
    switch (side) {
    case SideFlags::TopRight: return iTL;
    case SideFlags::TopLeft: return iTR;
    case SideFlags::BottomRight: return iBL;
    case SideFlags::BottomLeft: return iBR;
    default: throw Kovrel::InvalidOperationError("The side is straight");
    }
}

namespace {
// Ties a stored key to the member it belongs to.
struct NamedRect {
    const char* key;
    Rect SlotRendererLegacy::* rect;
};
// Saving and loading both walk this table, so a rectangle added here is handled by both. The keys
// are part of the stored data, and changing one would leave saved rectangles unread.
constexpr NamedRect Rects[] = {
    {"oTL", &SlotRendererLegacy::oTL}, {"oTR", &SlotRendererLegacy::oTR}, {"oBL", &SlotRendererLegacy::oBL},
    {"oBR", &SlotRendererLegacy::oBR}, {"iTL", &SlotRendererLegacy::iTL}, {"iTR", &SlotRendererLegacy::iTR},
    {"iBL", &SlotRendererLegacy::iBL}, {"iBR", &SlotRendererLegacy::iBR}, {"BL", &SlotRendererLegacy::BL},
    {"BR", &SlotRendererLegacy::BR},   {"BB", &SlotRendererLegacy::BB},   {"BT", &SlotRendererLegacy::BT},
};
} // namespace

void SlotRendererLegacy::Serialize(Kovrel::Serialization::Writer& writer) const {
    // The cells are not stored, so a loaded renderer shows only what it is given afterwards.
    EntityBody::Serialize(writer);
    writer.Write("material", material);
    writer.Write("rewriteMaterial", rewriteMaterial);
    writer.Write("color", color);
    writer.Write("sortingLayer", sortingLayer);
    writer.Write("sortingOrder", sortingOrder);
    writer.Write("offsetLeft", offsetLeft);
    writer.Write("offsetRight", offsetRight);
    writer.Write("offsetTop", offsetTop);
    writer.Write("offsetBottom", offsetBottom);
    writer.Write("sizeLeft", sizeLeft);
    writer.Write("sizeRight", sizeRight);
    writer.Write("sizeTop", sizeTop);
    writer.Write("sizeBottom", sizeBottom);
    writer.Write("innerMesh", innerMesh);
    for (auto& named : Rects)
        writer.Write(named.key, RectText(this->*named.rect));
}

void SlotRendererLegacy::Deserialize(Kovrel::Serialization::Reader& reader) {
    EntityBody::Deserialize(reader);
    reader.Read("material", material);
    reader.Read("rewriteMaterial", rewriteMaterial);
    reader.Read("color", color);
    reader.Read("sortingLayer", sortingLayer);
    reader.Read("sortingOrder", sortingOrder);
    reader.Read("offsetLeft", offsetLeft);
    reader.Read("offsetRight", offsetRight);
    reader.Read("offsetTop", offsetTop);
    reader.Read("offsetBottom", offsetBottom);
    reader.Read("sizeLeft", sizeLeft);
    reader.Read("sizeRight", sizeRight);
    reader.Read("sizeTop", sizeTop);
    reader.Read("sizeBottom", sizeBottom);
    reader.Read("innerMesh", innerMesh);
    // Each rectangle is read on its own: a malformed one keeps its present value and does not stop
    // the others.
    for (auto& named : Rects)
        ReadRect(reader, named.key, this->*named.rect);
}

} // namespace KMatchThree::Core
