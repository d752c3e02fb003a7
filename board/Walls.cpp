/*
 * Turns a wall layout into cut neighbour links and visible bodies. SetupVariable keeps the layout,
 * OnAddToSpace subscribes to the slot map's bakes and applies the walls once, and each later bake
 * runs Apply again. Apply depends on its order: straight links first, then the diagonals judged by
 * them, then the falling targets that follow from the finished links, and the bodies last. The
 * cuts ask WallInfo about pairs of existing slots, while BuildBodies draws from the layout alone.
 */
#include "board/Walls.h"

#include "board/Field.h"
#include "board/Slot.h"
#include "board/SlotContentBody.h"
#include "board/Slots.h"
#include "board/WallsVariable.h"
#include "platform/AssetCatalog.h"
#include "platform/ContextBehaviour.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"

#include <array>

namespace KMatchThree::Core {

using Kovrel::Utilities::HasLine;
using Kovrel::Utilities::OrientationLine;
using Platform::GridPoint;
using Platform::SideFlags;
using Platform::Sides;
using Platform::Vector3;

namespace {

bool IsLive(const std::shared_ptr<Slot>& slot) { return slot && slot->IsAlive(); }

// The corners that show a body: where walls turn or meet. A free end (one side) and a straight
// run (Right and Left, or Top and Bottom) show none.
bool IsCornerShape(SideFlags sides) {
    // Of the values 0 to 15 the table leaves out 0, the single sides 1, 2, 4 and 8, and the
    // opposite pairs 3 and 12.
    static constexpr std::array<int, 9> shapes{15, 10, 9, 6, 5, 14, 13, 11, 7};
    for (int shape : shapes)
        if (static_cast<int>(sides) == shape)
            return true;
    return false;
}

float Units(float cells) { return cells * Slot::Offset; }

} // namespace

// Each edge is kept by one cell, so both slots beside it arrive at the same entry: the right side
// of (2,3) and the left side of (3,3) both give cell (3,3) with Horizontal. The orientation names
// the direction in which the wall separates the slots, not the line it draws.
Walls::WallInfo Walls::WallInfo::GetWall(GridPoint coord, SideFlags side, const SlotMap& slots) {
    WallInfo wall;
    if (!Sides::IsStraight(side) || !slots.ContainsKey(coord + Sides::Offset(side)))
        return wall;
    wall.exist = true;
    switch (side) {
    case SideFlags::Left:
        wall.coord = coord;
        wall.orientation = OrientationLine::Horizontal;
        break;
    case SideFlags::Right:
        wall.coord = coord + Sides::Offset(SideFlags::Right);
        wall.orientation = OrientationLine::Horizontal;
        break;
    case SideFlags::Bottom:
        wall.coord = coord;
        wall.orientation = OrientationLine::Vertical;
        break;
    default:
        wall.coord = coord + Sides::Offset(SideFlags::Top);
        wall.orientation = OrientationLine::Vertical;
        break;
    }
    return wall;
}

bool Walls::WallInfo::IsWall(GridPoint coord, SideFlags side, const SlotMap& slots,
                             const WallsVariable* info) {
    if (!info)
        return false;
    WallInfo wall = GetWall(coord, side, slots);
    if (!wall.exist)
        return false;
    // A cell without an entry has no walls. An entry can hold both orientations at once, so it is
    // tested for the one asked about rather than compared as a whole.
    const OrientationLine* entry = info->orientations.Find(wall.coord);
    return entry && HasLine(*entry, wall.orientation);
}

// Covers an extension destroyed without being removed from its space first; after a removal the
// token is empty and this does nothing.
Walls::~Walls() { StopListening(); }

Kovrel::Routine Walls::GetVariblesTypes() const {
    co_yield LevelSlotExtension::GetVariblesTypes();
    co_yield &Kovrel::Utilities::TypeOf<WallsVariable>();
}

void Walls::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelSlotExtension::SetupVariable(variable);
    if (auto layout = std::dynamic_pointer_cast<WallsVariable>(variable))
        info = std::move(layout);
}

void Walls::OnAddToSpace(Platform::PlaySpace& space) {
    LevelSlotExtension::OnAddToSpace(space);
    auto context = Context();
    auto map = context ? context->GetArgument<Slots>() : nullptr;
    if (!map) {
        Kovrel::KDebug::Log::Error("Walls joined a field without a slot map: nothing is walled.");
        return;
    }
    if (!info)
        Kovrel::KDebug::Log::Plain("Walls without a wall layout: the board has no walls.");
    // Has to come before slotsRef changes: StopListening reaches the old map through slotsRef, so
    // a second join would otherwise look for the old token on the new map.
    StopListening();
    slotsRef = map;
    // Weak: the slot map's event must not keep a removed extension alive.
    std::weak_ptr<Walls> self = SharedAs<Walls>();
    bakedToken = map->onBaked.Add([self] {
        if (auto walls = self.lock())
            walls->Apply();
    });
    // Walls the map as it stands now; the event only covers bakes from here on.
    Apply();
}

void Walls::OnRemoveFromSpace(Platform::PlaySpace& space) {
    StopListening();
    LevelSlotExtension::OnRemoveFromSpace(space);
}

void Walls::StopListening() {
    if (!bakedToken)
        return;
    // The map may be gone already, and its event with it; then dropping the token is enough.
    if (auto map = slots())
        map->onBaked.Remove(*bakedToken);
    bakedToken.reset();
}

void Walls::Apply() {
    auto map = slots();
    if (!map)
        return;
    CutStraightLinks(map->all);
    CutDiagonalLinks(map->all);
    for (auto& slot : map->all.Values()) {
        // Slots that a layer switch just added get their map from the bake only after its event:
        // without it their targets would be worked out against no board at all.
        if (slot->slots() != map)
            slot->SetSlots(map);
        slot->CalculateFallingSlot();
    }
    BuildBodies();
}

void Walls::CutStraightLinks(const SlotMap& all) const {
    // Each wall between two slots is met once from either side, so the links are cleared in both
    // directions.
    for (auto& [coordinate, slot] : all)
        for (SideFlags side : Sides::Straight())
            if (all.ContainsKey(coordinate + Sides::Offset(side)) &&
                WallInfo::IsWall(coordinate, side, all, info.get()))
                slot->Set(side, nullptr);
}

void Walls::CutDiagonalLinks(const SlotMap& all) {
    // A diagonal step passes the corner shared by the two straight neighbours toward it; it is
    // open only while both of them are there and still link to each other across that corner.
    // Cuts made earlier in the walk already count, so the outcome follows the map's order.
    for (auto& [coordinate, slot] : all)
        for (SideFlags diagonal : Sides::Slanted()) {
            if (!all.ContainsKey(coordinate + Sides::Offset(diagonal)) || !IsLive((*slot)[diagonal]))
                continue;
            // From a slanted side, one rotation step gives a straight side. For the slot at (2,2)
            // looking toward (3,3), next and previous are the neighbours at (3,2) and (2,3), in
            // one order or the other; two steps from the diagonal then give the slanted side on
            // which those two face each other.
            auto next = (*slot)[Sides::Rotate(diagonal, 1)];
            auto previous = (*slot)[Sides::Rotate(diagonal, -1)];
            if (!IsLive(next) && !IsLive(previous)) {
                slot->Set(diagonal, nullptr);
                continue;
            }
            // Both directions of the crossing diagonal must be intact, so once either of them has
            // been cut, this link goes too.
            bool open = next && IsLive((*next)[Sides::Rotate(diagonal, -2)]) && previous &&
                        IsLive((*previous)[Sides::Rotate(diagonal, 2)]);
            if (!open)
                slot->Set(diagonal, nullptr);
        }
}

void Walls::BuildBodies() {
    // Old bodies go back before new ones are taken, so the pool can hand the same objects out
    // again and no outdated wall stays on the board.
    KillBodies();
    std::vector<Vector3> vertical;
    std::vector<Vector3> horizontal;
    // Each cell's walls run up its left edge and along its bottom edge from its lower-left corner.
    Kovrel::OrderedMap<GridPoint, SideFlags> corners;
    if (info)
        for (auto& [cell, flags] : info->orientations) {
            // Cell (2,1) with both orientations puts a vertical wall at (2, 1.5) and a horizontal
            // one at (2.5, 1), in cells. Point (2,1) collects Top and Right and gets a corner
            // body; (2,2) has only Bottom and (3,1) only Left, so they stay bare unless other
            // walls add sides.
            const float x = static_cast<float>(cell.x);
            const float y = static_cast<float>(cell.y);
            if (HasLine(flags, OrientationLine::Horizontal)) {
                vertical.emplace_back(Units(x), Units(y + 0.5f), 0.0f);
                corners[cell] |= SideFlags::Top;
                corners[cell + GridPoint(0, 1)] |= SideFlags::Bottom;
            }
            if (HasLine(flags, OrientationLine::Vertical)) {
                horizontal.emplace_back(Units(x + 0.5f), Units(y), 0.0f);
                corners[cell] |= SideFlags::Right;
                corners[cell + GridPoint(1, 0)] |= SideFlags::Left;
            }
        }
    std::vector<Vector3> cornerPositions;
    for (auto& [corner, sides] : corners)
        if (IsCornerShape(sides))
            cornerPositions.emplace_back(Units(static_cast<float>(corner.x)),
                                         Units(static_cast<float>(corner.y)), 0.0f);

    MakeBodies(verticalWallBodyName, vertical);
    MakeBodies(horizontalWallBodyName, horizontal);
    MakeBodies(cornerBodyName, cornerPositions);
}

void Walls::KillBodies() {
    // Objects destroyed elsewhere are skipped, and one the pool does not take back is destroyed
    // here, so none is left in the scene.
    for (auto& [name, object] : bodyObjects)
        if (object && !object->IsDestroyed() && !pool.Return(name, object))
            object->Destroy();
    bodyObjects.clear();
    bodies.clear();
}

void Walls::MakeBodies(const std::string& name, const std::vector<Vector3>& positions) {
    if (name.empty())
        return;
    for (const Vector3& position : positions) {
        auto body = MakeBody(name);
        if (!body)
            return;
        body->Owner()->SetLocalPosition(position);
    }
}

std::shared_ptr<SlotContentBody> Walls::MakeBody(const std::string& name) {
    auto owner = field();
    auto root = owner ? owner->root : nullptr;
    auto object = pool.Take(name, root);
    if (!object) {
        if (reportedNames.insert(name).second)
            Kovrel::KDebug::Log::Error("Walls '" + GetID().value_or("") + "': no body template named '" +
                                       name + "'");
        return nullptr;
    }
    auto body = object->GetComponent<SlotContentBody>();
    // The component is added only when the object lacks it, so the caller always gets a body to
    // place.
    if (!body)
        body = object->AddComponent<SlotContentBody>();
    // Behaviours of the body find the field's members as those of any content body do.
    if (auto context = Context())
        for (auto& behaviour : object->GetComponentsInChildren<Platform::ContextBehaviour>(true))
            behaviour->SetContext(context);
    // A pooled object may still carry its earlier placement. MakeBodies sets the position after
    // this returns, so the reset must not move behind that.
    object->ResetLocal();
    bodyObjects.emplace_back(name, object);
    bodies.push_back(body);
    return body;
}

void Walls::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelSlotExtension::Serialize(writer);
    // Only the template names are stored; the wall layout arrives separately through
    // SetupVariable.
    writer.Write("verticalWallBody", verticalWallBodyName);
    writer.Write("horizontalWallBody", horizontalWallBodyName);
    writer.Write("cornerBody", cornerBodyName);
}

void Walls::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelSlotExtension::Deserialize(reader);
    reader.Read("verticalWallBody", verticalWallBodyName);
    reader.Read("horizontalWallBody", horizontalWallBodyName);
    reader.Read("cornerBody", cornerBodyName);
}

} // namespace KMatchThree::Core
