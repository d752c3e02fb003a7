#pragma once

#include "board/LevelSlotExtension.h"
#include "board/OrientationLine.h"
#include "platform/BodyPool.h"
#include "platform/SideFlags.h"
#include "utility/Event.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The field extension that stands walls on the edges between slots. A wall cuts the neighbour
// link of the two slots it separates, so chips neither fall nor swap through it; diagonal links
// survive only where both straight neighbours around their corner still link to each other, so
// chips cannot slide past a wall's end. Everything else on the board reads the links through
// the slots' neighbour maps, so this is the only place that knows about walls.
//
// Every bake of the slot map rebuilds the neighbour maps from scratch, so the walls apply
// themselves again from the map's bake event, and rebuild their wall and corner bodies with it.
// The bodies hang under the field's root; a bake takes them back into the extension's own pool
// and the next one hands them out again.
namespace KMatchThree::Core {

class Slot;
class Slots;
class SlotContentBody;
class WallsVariable;

class Walls : public LevelSlotExtension {
public:
    using SlotMap = Kovrel::OrderedMap<Platform::GridPoint, std::shared_ptr<Slot>>;

    // Where the wall beside one side of a cell is kept in the layout.
    struct WallInfo {
        bool exist = false;
        Platform::GridPoint coord;
        Kovrel::Utilities::OrientationLine orientation = Kovrel::Utilities::OrientationLine::None;

        // No wall for a slanted side or when the cell on that side is no slot; otherwise the
        // layout cell and flag of the edge on that side (a cell keeps its left and bottom edges).
        static WallInfo GetWall(Platform::GridPoint coord, Platform::SideFlags side, const SlotMap& slots);
        // GetWall names an edge and the layout holds a wall on it; never without a layout.
        static bool IsWall(Platform::GridPoint coord, Platform::SideFlags side, const SlotMap& slots,
                           const WallsVariable* info);
    };

    ~Walls() override;

    // The layout handed over by the design; none when the design gave none, and then the board
    // is treated as a board without walls (diagonal links still need both straight neighbours).
    std::shared_ptr<WallsVariable> info;
    // Body templates of a wall on a cell's left edge (a vertical line), of one on its bottom
    // edge (a horizontal line) and of a corner where walls meet; an empty name draws none.
    std::string verticalWallBodyName;
    std::string horizontalWallBodyName;
    std::string cornerBodyName;
    // The field's slot map, taken when the extension joins the field.
    std::shared_ptr<Slots> slots() const { return slotsRef.lock(); }
    // The bodies made for the current layout, vertical walls, then horizontal walls, then
    // corners.
    std::vector<std::shared_ptr<SlotContentBody>> bodies;

    // Cuts the links of the slot map (straight ones across walls, then the diagonal ones),
    // recomputes every falling target and rebuilds the bodies.
    void Apply();
    void BuildBodies();
    // Gives every body back to the pool.
    void KillBodies();

    // The base's variable kinds, then WallsVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // Keeps the layout; other variables are ignored.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // The level content steps, then the slot map's bake event and a first Apply.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Stops listening to the bakes; the bodies stay until the field goes.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    // The level content keys, then "verticalWallBody", "horizontalWallBody" and "cornerBody".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    void CutStraightLinks(const SlotMap& all) const;
    static void CutDiagonalLinks(const SlotMap& all);
    // Builds one body of each given position from the template; stops at the first one that
    // cannot be made.
    void MakeBodies(const std::string& name, const std::vector<Platform::Vector3>& positions);
    std::shared_ptr<SlotContentBody> MakeBody(const std::string& name);
    void StopListening();

    std::weak_ptr<Slots> slotsRef;
    std::optional<Kovrel::EventToken> bakedToken;
    // The scene objects of `bodies` with their template names, so each goes back under its name.
    std::vector<std::pair<std::string, std::shared_ptr<Platform::SceneObject>>> bodyObjects;
    // Template names already reported as missing, so a bad name is logged once, not every fall.
    std::set<std::string> reportedNames;
    Platform::BodyPool pool;
};

} // namespace KMatchThree::Core
