#pragma once

#include "board/LevelContent.h"
#include "platform/Rect.h"
#include "utility/Event.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"

#include <cstddef>
#include <memory>
#include <vector>

// The field's slot map: the slots of the board by coordinate, the slots that the level script
// took off the board, the edge rectangle the field fits itself to, the body that draws the board,
// and the selected slots. The gameplay makes one per field (an argument of the field context);
// the field build fills it and bakes it first, the gravity task bakes it at the start of every
// fall and the layer node after moving slots. A bake links neighbours and recomputes falling
// targets; walls cut links in onBaked, between the two.
//
// Walks over `all` decide the order in which the level run visits slots; the map reuses freed
// places (most recently freed first), so a slot hidden and shown again comes back where the
// removal left a place. The show and hide of the body run on the puzzle space's scheduler, so
// they go on while the field's is stopped.
namespace KMatchThree::Core {

class Slot;
class ISlotsBody;

class Slots : public LevelContent {
public:
    Kovrel::OrderedMap<Platform::GridPoint, std::shared_ptr<Slot>> all;
    Kovrel::OrderedMap<Platform::GridPoint, std::shared_ptr<Slot>> hidden;
    // The bounds of every slot rectangle; (0, 0, 3.5, 3.5) for an empty board.
    Platform::Rect edge;
    // The body that draws the board, taken at each bake; none when the body is of another kind.
    std::shared_ptr<ISlotsBody> slotsBody;
    Kovrel::Event<> onBaked;
    std::vector<std::shared_ptr<Slot>> selection;

    // The slot of `all` at the coordinate, or none.
    std::shared_ptr<Slot> Get(Platform::GridPoint coordinate) const;

    // Bake, then the body's show on the puzzle space's scheduler.
    void FirstBake();
    // Neighbours of every slot (hidden ones lose theirs and their targets but keep their falling
    // directions), onBaked, falling targets, the body rebuilt, the edge measured.
    void Bake();

    void Select(const std::shared_ptr<Slot>& slot);
    void Unselect(const std::shared_ptr<Slot>& slot);
    // Nothing for an index outside the selection.
    void Unselect(std::ptrdiff_t index);
    // Unselects every slot in selection order.
    void ClearSelection();

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // The body's show on the puzzle space's scheduler when there is a body.
    void OnEnable() override;
    // The body's hide to its end (a frame without a body), then the kill.
    Kovrel::Routine HidingAndKill() override;

protected:
    std::shared_ptr<Platform::EntityBody> CreateBodyComponent() const override;

private:
    static Kovrel::Routine HidingAndKillOf(std::shared_ptr<Slots> self);
    void StartShow();
};

} // namespace KMatchThree::Core
