/*
 * Turns a list of grid cells into one flat mesh with rounded corners. Changing cells or shape
 * values either marks the mesh dirty or builds it at once, and both ways lead to FillMesh, which
 * sorts the cells into slotHash, limits the radii, derives borderSize and runs a temporary Fill.
 * Faces and strips in a Fill hold shared points, so moving one corner moves it for every quad that
 * uses it. Its steps build on each other and must keep their order: faces, shared corners,
 * pull-in, borders, corners. Texture coordinates come last, from the finished positions.
 */
#include "presentation/SlotRenderer.h"

#include "platform/SideFlags.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KMath.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace KMatchThree::Core {

using Platform::GridPoint;
using Platform::SideFlags;
using Platform::Sides;
using Platform::Vector2;

namespace {

// The fill works in double precision, so that a corner moved onto an arc through its offset
// comes back to exactly the arc's vertex and the two merge.
struct Vec {
    double x = 0;
    double y = 0;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    Vec operator*(double s) const { return {x * s, y * s}; }
};

constexpr double Pi = 3.14159265358979323846;
// The arc step is at least 0.1 degrees, so a turn of at most 180 degrees ends well within this.
constexpr int MostArcSteps = 2000;

Vec Of(Vector2 v) { return {v.x, v.y}; }
Vector2 ToVector(Vec v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
// A place on the float grid, which both the arc and the corner moved onto it share.
Vec OnFloatGrid(Vec v) { return Of(ToVector(v)); }

// The unit vector at an angle in degrees, exact on the axes.
Vec Unit(double degrees) {
    // Bringing the angle into 0..360 first lets the exact axis tests catch turns such as -90,
    // which becomes 270. Without those tests the cosine of 90 degrees would come out as a tiny
    // non-zero number.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0)
        turn += 360;
    if (turn == 0)
        return {1, 0};
    if (turn == 90)
        return {0, 1};
    if (turn == 180)
        return {-1, 0};
    if (turn == 270)
        return {0, -1};
    double radians = degrees * Pi / 180;
    return {std::cos(radians), std::sin(radians)};
}

// The shortest signed turn from one angle to another, in (-180, 180].
double DeltaAngle(double from, double to) {
    // From 270 to 0 the difference is -270, which becomes 90: the turn goes on through 360 instead
    // of back. Exactly -180 becomes 180, so a half turn has one sign.
    double delta = std::fmod(to - from, 360.0);
    if (delta > 180)
        delta -= 360;
    else if (delta <= -180)
        delta += 360;
    return delta;
}

// Turns towards the target by at most `most` degrees the shorter way, landing on it exactly.
double MoveTowardsAngle(double current, double target, double most) {
    // The result is not reduced to 0..360. Returning the target itself, not a sum close to it, is
    // what lets the loop in Fan compare angles with !=.
    double delta = DeltaAngle(current, target);
    if (std::abs(delta) <= most)
        return target;
    return current + (delta > 0 ? most : -most);
}

double AngleOf(SideFlags side) { return Sides::Angle(side); }
Vec DirectionOf(SideFlags side) { return Of(Sides::Direction(side)); }

// Row by row from the bottom, left to right: the order of the key x + y * 10000.
struct RowOrder {
    // The sort, the removal of repeats, the binary searches over slotHash and the map of faces all
    // rely on this one order. A search with another order would miss cells that are there.
    bool operator()(GridPoint a, GridPoint b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};

// std::clamp lets NaN through, so values that are not finite become 0 before they are clamped.
// Infinity also becomes 0, not the upper limit.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

// A corner of one or more faces: its final place is position + offset.
struct SlotRenderer::Point {
    // The position starts as the corner's place on the grid and the offset holds the pull inwards
    // from free sides. Keeping them apart lets PullIn set the offset without knowing the position.
    Vec position;
    Vec offset;
    Vec Position() const { return position + offset; }
    // Solves for the position and leaves the offset alone, so that Position() gives the wanted
    // place afterwards.
    void SetPosition(Vec value) { position = value - offset; }
};

// A quad whose corners may belong to other quads too. Replacing a pointer detaches this face from
// a corner, while changing the point behind it moves the corner for all its holders.
struct SlotRenderer::Face {
    std::shared_ptr<Point> bl, br, tl, tr;

    virtual ~Face() = default;
    // The corner of a diagonal side; none for any other side.
    std::shared_ptr<Point>* Corner(SideFlags side) {
        // Returns the address of the pointer, so a caller can either move the point or put another
        // in its place. The callers dereference the result unchecked and must pass diagonal sides.
        switch (side) {
        case SideFlags::BottomLeft:
            return &bl;
        case SideFlags::BottomRight:
            return &br;
        case SideFlags::TopLeft:
            return &tl;
        case SideFlags::TopRight:
            return &tr;
        default:
            return nullptr;
        }
    }
    void Fill(SlotRenderer& builder, Platform::Color color) const {
        builder.AddQuad(ToVector(bl->Position()), ToVector(tl->Position()), ToVector(br->Position()),
                        ToVector(tr->Position()), color);
    }
};

// The face of one cell. Its entries in borders are plain pointers to strips owned by
// Fill::borders, so they are good only while that Fill lives. A side has an entry exactly when
// fill lacks it, once MakeBorders has run.
struct SlotRenderer::InnerMeshFace final : Face {
    GridPoint coord;
    // The neighbouring cells that exist.
    SideFlags fill = SideFlags::Null;
    // The border strips of its free straight sides.
    std::map<SideFlags, BorderFace*> borders;

    bool Has(SideFlags side) const { return Sides::Has(fill, side); }
    GridPoint coordRight() const { return coord + Sides::Offset(SideFlags::Right); }
    GridPoint coordTop() const { return coord + Sides::Offset(SideFlags::Top); }
    GridPoint coordTopRight() const { return coord + Sides::Offset(SideFlags::TopRight); }
};

struct SlotRenderer::BorderFace final : Face {
    InnerMeshFace* innerMesh = nullptr;
    SideFlags side = SideFlags::Null;
};

// The temporary faces and points of one fill.
struct SlotRenderer::Fill {
    SlotRenderer& renderer;
    Platform::Color color;
    // Iterating this map visits the cells row by row from the bottom, which ShareCorners needs.
    std::map<GridPoint, std::shared_ptr<InnerMeshFace>, RowOrder> faces;
    std::vector<std::shared_ptr<BorderFace>> borders;

    // Throws when the cell is absent, so it is asked only for neighbours that the fill flags have
    // shown to exist.
    InnerMeshFace& At(GridPoint coord) { return *faces.at(coord); }

    // Makes both corners hold one point: the neighbour's if it has one, else this face's own, else
    // a new one.
    static void Share(std::shared_ptr<Point>& mine, std::shared_ptr<Point>& theirs) {
        if (theirs)
            mine = theirs;
        else if (mine)
            theirs = mine;
        else
            mine = theirs = std::make_shared<Point>();
    }

    // Needs slotHash sorted and free of repeats, since neighbours are looked up by binary search.
    void MakeFaces() {
        for (GridPoint cell : renderer.slotHash) {
            auto face = std::make_shared<InnerMeshFace>();
            face->coord = cell;
            for (SideFlags side : Sides::All())
                if (std::binary_search(renderer.slotHash.begin(), renderer.slotHash.end(),
                                       cell + Sides::Offset(side), RowOrder()))
                    face->fill |= side;
            faces.emplace(cell, face);
        }
    }

    // Looking only right and up is enough, as each pair of neighbours is met from its lower or
    // left cell. In a block of four, (0, 0) gives its top right point to (1, 0) and (0, 1), then
    // (1, 0) passes it on to (1, 1), so all four meet in one point. Cells that touch only at a
    // corner, with the two cells beside it empty, keep separate points and can be pulled apart.
    void ShareCorners() {
        for (auto& [coord, face] : faces) {
            if (face->Has(SideFlags::Right)) {
                auto& right = At(face->coordRight());
                Share(face->tr, right.tl);
                Share(face->br, right.bl);
            }
            if (face->Has(SideFlags::Top)) {
                auto& top = At(face->coordTop());
                Share(face->tr, top.br);
                Share(face->tl, top.bl);
            }
            for (auto* corner : {&face->bl, &face->br, &face->tl, &face->tr})
                if (!*corner)
                    *corner = std::make_shared<Point>();
            // A shared point is written once by each face that holds it, with the same value,
            // because all of them name the same grid corner.
            face->bl->position = Of(renderer.CoordToVector(coord));
            face->br->position = Of(renderer.CoordToVector(face->coordRight()));
            face->tl->position = Of(renderer.CoordToVector(face->coordTop()));
            face->tr->position = Of(renderer.CoordToVector(face->coordTopRight()));
        }
    }

    // Offsets are assigned, not added, so a point shared by two cells along one free edge still
    // moves by d once. A concave corner gets its x from one cell and its y from another. This must
    // come before MakeBorders, which copies the offsets into the strips' outer points.
    void PullIn(double d) {
        for (auto& [coord, face] : faces) {
            if (!face->Has(SideFlags::Right))
                face->br->offset.x = face->tr->offset.x = -d;
            if (!face->Has(SideFlags::Left))
                face->bl->offset.x = face->tl->offset.x = d;
            if (!face->Has(SideFlags::Top))
                face->tl->offset.y = face->tr->offset.y = -d;
            if (!face->Has(SideFlags::Bottom))
                face->bl->offset.y = face->br->offset.y = d;
        }
    }

    void MakeBorders(double size) {
        for (SideFlags side : Sides::Straight())
            for (auto& [coord, face] : faces) {
                if (face->Has(side))
                    continue;
                // The strip takes the face's two corners on this side as its own inner corners.
                // For the top side, the strip's bottom left point is the face's top left and its
                // bottom right point is the face's top right, so no gap can open between them.
                auto border = std::make_shared<BorderFace>();
                border->innerMesh = face.get();
                border->side = side;
                SideFlags mirror = Sides::Mirror(side);
                SideFlags before = Sides::Rotate(side, 1), after = Sides::Rotate(side, -1);
                *border->Corner(Sides::Rotate(mirror, -1)) = *face->Corner(before);
                *border->Corner(Sides::Rotate(mirror, 1)) = *face->Corner(after);
                for (SideFlags corner : {before, after}) {
                    // The outer corners are copies, so MakeCorners can move the strip's outer edge
                    // without bending the face.
                    auto copy = std::make_shared<Point>(**face->Corner(corner));
                    copy->position = copy->position + DirectionOf(side) * size;
                    *border->Corner(corner) = copy;
                }
                face->borders[side] = border.get();
                borders.push_back(border);
            }
    }

    // If exactly one of the two sides beside a corner is free, the edge runs straight on and needs
    // no fan. With both free the corner is convex even if the diagonal cell exists, so cells
    // touching at a corner are rounded separately. A concave corner is found once, from the cell
    // that has both neighbours; since the diagonal cell is missing, each of those neighbours has a
    // free side there and the lookups in borders succeed.
    void MakeCorners() {
        for (SideFlags diagonal : Sides::Slanted())
            for (auto& [coord, face] : faces) {
                SideFlags left = Sides::Rotate(diagonal, 1), right = Sides::Rotate(diagonal, -1);
                if (!face->Has(left) && !face->Has(right))
                    Convex(**face->Corner(diagonal), diagonal, *face->borders.at(left), *face->borders.at(right));
                else if (!face->Has(diagonal) && face->Has(left) && face->Has(right))
                    Concave(**face->Corner(diagonal), diagonal,
                            *At(coord + Sides::Offset(left)).borders.at(right),
                            *At(coord + Sides::Offset(right)).borders.at(left));
            }
    }

    // Bridges the gap between the ends of two strips of one cell. With radii of 0.1 the border is
    // 0.05, so the centre lies 0.05 back from the hub, against the diagonal. Both strips' outer
    // corners are moved onto the ends of the arc, where the fan begins and stops.
    void Convex(const Point& corner, SideFlags diagonal, BorderFace& left, BorderFace& right) {
        double radius = renderer.m_OuterCornerRadius;
        double size = renderer.borderSize;
        Vec centre = corner.Position() + DirectionOf(diagonal) * (size - radius);
        auto& first = *left.Corner(diagonal);
        auto& last = *right.Corner(diagonal);
        // Without a radius both strips end in one common outer point, which closes a square corner
        // without a fan.
        if (radius <= 0) {
            renderer.m_OuterCornerRadius = 0;
            first->SetPosition(centre);
            last->SetPosition(centre);
            return;
        }
        double from = AngleOf(Sides::Rotate(diagonal, 1)), to = AngleOf(Sides::Rotate(diagonal, -1));
        first->SetPosition(ArcPoint(centre, from, radius));
        last->SetPosition(ArcPoint(centre, to, radius));
        Fan(corner.Position(), centre, radius, from, to, renderer.m_OuterCornerDetails);
    }

    // Here the centre lies outside the area, beyond the hub by the border plus the radius: 0.05 +
    // 0.1 = 0.15 with radii of 0.1. The arc therefore uses the sides of the mirrored diagonal,
    // which face back to the hub. The strips belong to the two neighbouring cells, not to the cell
    // that owns the corner.
    void Concave(const Point& corner, SideFlags diagonal, BorderFace& left, BorderFace& right) {
        double radius = renderer.m_InnerCornerRadius;
        double size = renderer.borderSize;
        Vec centre = corner.Position() + DirectionOf(diagonal) * (size + radius);
        auto& first = *left.Corner(Sides::Rotate(diagonal, -2));
        auto& last = *right.Corner(Sides::Rotate(diagonal, 2));
        if (radius <= 0) {
            first->SetPosition(centre);
            last->SetPosition(centre);
            return;
        }
        SideFlags mirror = Sides::Mirror(diagonal);
        double from = AngleOf(Sides::Rotate(mirror, -1)), to = AngleOf(Sides::Rotate(mirror, 1));
        first->SetPosition(ArcPoint(centre, from, radius));
        last->SetPosition(ArcPoint(centre, to, radius));
        Fan(corner.Position(), centre, radius, from, to, renderer.m_InnerCornerDetails);
    }

    // Used both for the fan's vertices and for the strips' ends, so the two agree to the last bit
    // after narrowing to float.
    static Vec ArcPoint(Vec centre, double angle, double radius) {
        return OnFloatGrid(centre + Unit(angle) * radius);
    }

    // A fan from the hub over the arc from one angle to the other, the shorter way round.
    void Fan(Vec hub, Vec centre, double radius, double from, double to, int details) {
        int first = renderer.AddVertex(ToVector(hub), color);
        // A quarter turn with 5 details gives 90 / 5 + 0.1 = 18.1 degrees, so vertices fall at 0,
        // 18.1, 36.2, 54.3, 72.4 and 90 and make five triangles. The extra 0.1 keeps rounding from
        // leaving a sliver as a sixth. Details of 0 or less count as one.
        double step = std::abs(DeltaAngle(from, to)) / std::max(details, 1) + 0.1;
        int previous = -1;
        auto arc = [&](double angle) {
            int index = renderer.AddVertex(ToVector(ArcPoint(centre, angle, radius)), color);
            if (previous >= 0)
                renderer.AddTriangle(first, previous, index);
            previous = index;
        };
        // The loop leaves out the target angle, which is added once after it, so the arc ends
        // exactly there even if the step limit stopped the loop.
        double angle = from;
        for (int steps = 0; angle != to && steps < MostArcSteps; ++steps) {
            arc(angle);
            angle = MoveTowardsAngle(angle, to, step);
        }
        arc(to);
    }
};

// Cell (2, 1) starts at (1.4, 0.7), or at (1.05, 0.35) when cells are centred on their grid
// points.
Platform::Vector2 SlotRenderer::CoordToVector(int x, int y) const {
    if (fromSlotCenter)
        return {(static_cast<float>(x) - 0.5f) * SlotSize, (static_cast<float>(y) - 0.5f) * SlotSize};
    return {static_cast<float>(x) * SlotSize, static_cast<float>(y) * SlotSize};
}

void SlotRenderer::Rebuild(const std::vector<GridPoint>& cells) {
    points = cells;
    MarkDirty();
}

void SlotRenderer::RebuildImmediate(const std::vector<GridPoint>& cells) {
    // An empty list is valid and clears the area: the fill then stops before adding any geometry.
    points = cells;
    BuildImmediate();
}

void SlotRenderer::AddPoints(const std::vector<GridPoint>& cells) {
    // FillMesh filters null points again, because both rebuild methods store their list
    // unfiltered.
    for (GridPoint cell : cells)
        if (!cell.IsNull() && std::find(points.begin(), points.end(), cell) == points.end())
            points.push_back(cell);
    MarkDirty();
}

bool SlotRenderer::IsThereSlot(int x, int y) const {
    // Answers from the last fill, so cells passed to Rebuild or AddPoints are not seen until the
    // mesh has been filled.
    return std::binary_search(slotHash.begin(), slotHash.end(), GridPoint(x, y), RowOrder());
}

Platform::Color32 SlotRenderer::Color() const {
    // The default of 255 per component clamps to 1 and gives full white; a component of 0.5 gives
    // 127.5 and rounds to 128.
    auto byte = [](float component) {
        return static_cast<std::uint8_t>(Kovrel::KMath::RoundToInt(std::clamp(Finite(component), 0.0f, 1.0f) * 255));
    };
    return {byte(m_Color.r), byte(m_Color.g), byte(m_Color.b), byte(m_Color.a)};
}

void SlotRenderer::SetColor(Platform::Color32 value) {
    m_Color = value.ToColor();
    MarkDirty();
}

namespace {

template <class T> void Change(T& field, T value, Platform::ShapeMeshBuilder& builder) {
    if (field == value)
        return;
    // FillMesh may since have lowered a radius in its field, so setting the same oversized radius
    // again counts as a change.
    field = value;
    builder.MarkDirty();
}

} // namespace

void SlotRenderer::SetOffset(float value) { Change(m_Offset, value, *this); }
void SlotRenderer::SetOuterCornerRadius(float value) { Change(m_OuterCornerRadius, value, *this); }
void SlotRenderer::SetInnerCornerRadius(float value) { Change(m_InnerCornerRadius, value, *this); }
void SlotRenderer::SetOuterCornerDetails(int value) { Change(m_OuterCornerDetails, value, *this); }
void SlotRenderer::SetInnerCornerDetails(int value) { Change(m_InnerCornerDetails, value, *this); }

void SlotRenderer::PreviewShape() {
    // The hole at (1, 1) and the single cell at (1, 3) show concave corners next to convex ones.
    RebuildImmediate({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 3}});
}

void SlotRenderer::PreviewLine() { RebuildImmediate({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}); }

void SlotRenderer::OnAnimate() { BuildImmediate(); }

void SlotRenderer::FillMesh() {
    // The given cells stay untouched in points; nulls and repeats are dropped only from this copy.
    // Sorting has to come first, as std::unique removes only adjacent repeats.
    slotHash.clear();
    for (GridPoint point : points)
        if (!point.IsNull())
            slotHash.push_back(point);
    std::sort(slotHash.begin(), slotHash.end(), RowOrder());
    slotHash.erase(std::unique(slotHash.begin(), slotHash.end()), slotHash.end());

    // An offset of half a cell or more leaves no room for corners: the limit stops at 0.
    float offset = Finite(m_Offset);
    // An offset of 0.1 leaves (0.7 - 0.2) / 2 = 0.25 for a radius. The limited values are written
    // back to the fields, so a radius cut here stays cut when the offset later shrinks.
    float limit = std::max(0.0f, (SlotSize - 2 * offset) / 2);
    m_OuterCornerRadius = std::clamp(Finite(m_OuterCornerRadius), 0.0f, limit);
    m_InnerCornerRadius = std::clamp(Finite(m_InnerCornerRadius), 0.0f, limit);
    // The strip is as wide as the larger need of the two corner kinds: radii of 0.1 give
    // max(0.025, 0.05) = 0.05. With both radii 0 there are no strips and the cells are plain
    // quads.
    borderSize = std::max(m_InnerCornerRadius * 0.25f, m_OuterCornerRadius * 0.5f);
    if (slotHash.empty())
        return;

    Fill fill{*this, Color().ToColor(), {}, {}};
    fill.MakeFaces();
    fill.ShareCorners();
    // The faces give up the strip's width as well as the offset, and the strips then fill it
    // again, so the outer edge ends up inside the cells' edge by the offset alone.
    fill.PullIn(static_cast<double>(offset + borderSize));
    if (borderSize > 0) {
        fill.MakeBorders(borderSize);
        fill.MakeCorners();
    }
    for (auto& [coord, face] : fill.faces)
        face->Fill(*this, fill.color);
    for (auto& border : fill.borders)
        border->Fill(*this, fill.color);

    Optimize(optimizeMesh);
    if (slotBaseUV) {
        // Cell (2, 1) covers 2..3 across and 1..2 upwards before any inset. Centred cells are
        // first moved by half a cell, so whole numbers still fall on cell edges.
        SetUVs([this](const Platform::Rect&, Vector2 position) {
            if (fromSlotCenter)
                position += Vector2{SlotSize / 2, SlotSize / 2};
            return position / SlotSize;
        });
        return;
    }
    Platform::Rect bounds = Bounds();
    // The farthest reach from the origin along either axis, used for both axes so the texture
    // keeps its proportions. A single centred cell without offset reaches 0.35 each way and gets
    // coordinates from -1 to 1.
    float extent = std::max({-bounds.xMin(), bounds.xMax(), -bounds.yMin(), bounds.yMax()});
    // An area shrunk to the origin has no extent to measure by.
    SetUVs([extent](const Platform::Rect&, Vector2 position) {
        return extent > 0 ? position / extent : Vector2{};
    });
}

void SlotRenderer::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("m_Color", m_Color);
    writer.Write("m_Offset", m_Offset);
    writer.Write("m_OuterCornerRadius", m_OuterCornerRadius);
    writer.Write("m_InnerCornerRadius", m_InnerCornerRadius);
    writer.Write("m_OuterCornerDetails", m_OuterCornerDetails);
    writer.Write("m_InnerCornerDetails", m_InnerCornerDetails);
    writer.Write("fromSlotCenter", fromSlotCenter);
    writer.Write("optimizeMesh", optimizeMesh);
    writer.Write("slotBaseUV", slotBaseUV);
}

void SlotRenderer::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("m_Color", m_Color);
    reader.Read("m_Offset", m_Offset);
    reader.Read("m_OuterCornerRadius", m_OuterCornerRadius);
    reader.Read("m_InnerCornerRadius", m_InnerCornerRadius);
    reader.Read("m_OuterCornerDetails", m_OuterCornerDetails);
    reader.Read("m_InnerCornerDetails", m_InnerCornerDetails);
    reader.Read("fromSlotCenter", fromSlotCenter);
    reader.Read("optimizeMesh", optimizeMesh);
    reader.Read("slotBaseUV", slotBaseUV);
    // The fields were written directly, past the setters, so the mesh has to be marked here.
    MarkDirty();
}

} // namespace KMatchThree::Core
