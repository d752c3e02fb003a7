#include "board/RealisticChipPhysic.h"

#include "board/Chip.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "board/StraightChipPhysic.h"
#include "platform/SpaceContext.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace KMatchThree::Core {

using Platform::SideFlags;

namespace {

bool Contains(const std::vector<std::shared_ptr<Slot>>& list, const std::shared_ptr<Slot>& slot) {
    return std::find(list.begin(), list.end(), slot) != list.end();
}

} // namespace

RealisticChipPhysic::RealisticChipPhysic() : straightPhysic(std::make_shared<StraightChipPhysic>()) {}

void RealisticChipPhysic::OnAddToSpace(Platform::PlaySpace& space) {
    ChipPhysic::OnAddToSpace(space);
    auto context = Context();
    slotsRef = context ? context->GetArgument<Slots>() : nullptr;
}

bool RealisticChipPhysic::IsStraight(const std::shared_ptr<Slot>& slot) const {
    return Contains(straightSlots, slot);
}

bool RealisticChipPhysic::Slide(const std::shared_ptr<Slot>& target, const std::shared_ptr<Slot>& side,
                                const std::function<bool()>& chipAbove) const {
    // An open side neighbour without a block would feed the target itself, unless nothing stands
    // above the sliding chip and no generator feeds the target in this phase.
    bool sideOpen = side && side->IsAlive() && !side->HasBaseContent<Block>();
    return !(sideOpen && (chipAbove() || IsStraight(target)));
}

std::shared_ptr<Slot> RealisticChipPhysic::GetFallingSlot(const std::shared_ptr<Slot>& slot) {
    if (!slot)
        return nullptr;
    if (auto straight = straightPhysic->GetFallingSlot(slot); straight && straight->IsAlive())
        return straight;

    // Most chips have nowhere to slide: the neighbours that only matter for a possible target are
    // looked up once there is one.
    std::optional<bool> chipAbove;
    auto isChipAbove = [&] {
        if (!chipAbove) {
            auto top = (*slot)[SideFlags::Top];
            chipAbove = top && top->IsAlive() && top->HasBaseContent<Chip>() && !top->HasBaseContent<Block>();
        }
        return *chipAbove;
    };
    for (auto [diagonal, side] : {std::pair{SideFlags::BottomLeft, SideFlags::Left},
                                  std::pair{SideFlags::BottomRight, SideFlags::Right}}) {
        auto target = (*slot)[diagonal];
        if (!target || !target->IsAlive() || !IsAvailableForFalling(target))
            continue;
        if (Slide(target, (*slot)[side], isChipAbove))
            return target;
    }
    return nullptr;
}

void RealisticChipPhysic::OnStartGravity() {
    closed.clear();
    opened.clear();
    straightSlots.clear();
    auto map = slots();
    if (!map)
        return;
    for (auto& [coordinate, slot] : map->all)
        if (slot && slot->HasBaseContent<ChipGenerator>() && !slot->HasBaseContent<Block>())
            opened.push_back(slot);
    straightSlots = opened;

    // Breadth first along the falling targets; a blocked slot is neither entered nor passed.
    std::size_t next = 0;
    while (next < opened.size()) {
        auto current = opened[next++];
        closed.push_back(current);
        for (auto& [side, weak] : current->falling) {
            auto target = weak.lock();
            if (!target || !target->IsAlive() || target->HasBaseContent<Block>())
                continue;
            if (Contains(straightSlots, target) || Contains(opened, target) || Contains(closed, target))
                continue;
            straightSlots.push_back(target);
            opened.push_back(target);
        }
    }
    opened.clear();
}

} // namespace KMatchThree::Core
