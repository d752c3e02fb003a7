#include "board/Slot.h"

#include "board/Field.h"
#include "board/Level.h"
#include "board/LevelGameplay.h"
#include "board/Score.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/RoutineScheduler.h"
#include "platform/SpaceContext.h"
#include "utility/Errors.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Kovrel::Utilities::TypeInfo;
using Kovrel::Utilities::TypeOf;
using Platform::GridPoint;
using Platform::SideFlags;

Slot::Slot(GridPoint coordinate) : coordinate(coordinate) { SetPosition(CellCenter(coordinate)); }

Platform::Vector2 Slot::CellCenter(GridPoint coordinate) {
    return {(static_cast<float>(coordinate.x) + 0.5f) * Offset,
            (static_cast<float>(coordinate.y) + 0.5f) * Offset};
}

const std::vector<const TypeInfo*>& Slot::BaseContentTypeOrder() {
    // Every base kind that carries a content order, sorted by it: the same kinds and order the
    // slot designs use, whatever prototypes the storage happens to hold.
    return SlotInfo::ContentBaseTypes();
}

const TypeInfo* Slot::StorageBaseType(const std::function<bool(const SlotContent&)>& isC) {
    for (auto& prototype : LevelContent::storage().GetItems<SlotContent>())
        if (isC(*prototype))
            return &prototype->GetContentBaseType();
    return nullptr;
}

// Neighbours and falling.

std::shared_ptr<Slot> Slot::operator[](SideFlags side) const {
    const auto* found = nearSlot.Find(side);
    return found ? found->lock() : nullptr;
}

void Slot::Set(SideFlags side, const std::shared_ptr<Slot>& slot) { nearSlot.Set(side, slot); }

bool Slot::IsActive() const { return IsAlive() && IsEnabled() && !HasBaseContent<Block>(); }

std::vector<std::shared_ptr<Slot>> Slot::GetFallingSlots() const {
    std::vector<std::shared_ptr<Slot>> targets;
    if (!IsActive())
        return targets;
    for (auto& [side, weak] : falling)
        if (auto target = weak.lock(); target && target->IsActive())
            targets.push_back(std::move(target));
    return targets;
}

void Slot::CalculateFallingSlot() {
    auto context = Context();
    auto level = context ? context->GetArgument<Level>() : nullptr;
    const Platform::GridArea area = level ? level->Area() : Platform::GridArea();
    auto map = slots();
    auto levelGameplay = gameplay();
    const Block::BlockingType gap =
        levelGameplay ? levelGameplay->nullSlotBlockingType : Block::BlockingType::Obstacle;

    for (auto& [side, target] : falling) {
        target.reset();
        if (!(*this)[side])
            continue;
        const GridPoint step = Platform::Sides::Offset(side);
        GridPoint at = coordinate;
        while (area.Contains(at)) {
            at = at + step;
            auto next = map ? map->Get(at) : nullptr;
            Block::BlockingType blocking = Block::BlockingType::Obstacle;
            if (next) {
                if (!next->IsBlocked(blocking)) {
                    target = next;
                    break;
                }
            } else {
                blocking = gap;
            }
            if (blocking != Block::BlockingType::Hole)
                break;
        }
    }
    onCalculateFallingSlot.Raise();
}

bool Slot::IsBlocked(Block::BlockingType& blockingType) const {
    auto block = GetContent<Block>();
    if (block && block->IsAlive()) {
        blockingType = block->blockingType;
        return true;
    }
    blockingType = Block::BlockingType::Obstacle;
    return false;
}

bool Slot::IsBlocked() const {
    Block::BlockingType ignored;
    return IsBlocked(ignored);
}

// Contents.

const Slot::ContentList* Slot::ListOf(const TypeInfo* kind) const {
    return kind ? content.Find(kind) : nullptr;
}

Slot::ContentList& Slot::ListFor(const TypeInfo& kind) { return content[&kind]; }

void Slot::ResetContentMap() {
    content.Clear();
    for (const TypeInfo* kind : BaseContentTypeOrder())
        content.Add(kind, {});
}

std::shared_ptr<SlotContent> Slot::GetCurrentContent() const {
    for (auto& [kind, list] : content)
        if (!list.empty())
            return list.front();
    return nullptr;
}

ItemColorInfo Slot::GetCurrentColor() const {
    for (auto& [kind, list] : content)
        for (auto& item : list)
            if (auto* colored = dynamic_cast<const IColored*>(item.get()))
                return colored->colorInfo();
    return ItemColorInfo::None;
}

Slot::ContentList Slot::GetAllContent() const {
    ContentList all;
    for (auto& [kind, list] : content)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

bool Slot::IsFilled() const { return HasBaseContent<Chip>() || HasBaseContent<Block>(); }

void Slot::AddContent(const std::shared_ptr<SlotContent>& slotContent) {
    if (!slotContent)
        throw Kovrel::NullReferenceError("content");
    if (!slotContent->slotModule)
        throw Kovrel::NullReferenceError("content.slotModule");
    auto self = SharedAs<Slot>();
    auto& list = ListFor(slotContent->GetContentBaseType());
    if (slotContent->IsUniqueContent()) {
        // The evicted keep their other slots and stay alive; whoever replaces them removes them.
        auto evicted = std::move(list);
        list.clear();
        for (auto& other : evicted)
            if (other->slotModule)
                other->slotModule->Remove(self);
    }
    for (auto& previous : slotContent->slotModule->Slots())
        previous->RemoveContent(slotContent);
    ListFor(slotContent->GetContentBaseType()).push_back(slotContent);
    slotContent->slotModule->SetCenterSlot(self);
    slotContent->OnChangeSlot();
    onAddContent.Raise(slotContent);
}

void Slot::LinkContent(const std::shared_ptr<SlotContent>& slotContent) {
    if (!slotContent)
        throw Kovrel::NullReferenceError("content");
    ListFor(slotContent->GetContentBaseType()).push_back(slotContent);
}

void Slot::RemoveContent(const std::shared_ptr<SlotContent>& slotContent) {
    if (!slotContent)
        throw Kovrel::NullReferenceError("content");
    auto& list = ListFor(slotContent->GetContentBaseType());
    if (slotContent->slotModule)
        slotContent->slotModule->Remove(SharedAs<Slot>());
    // The module's Remove never touches the lists, so the reference is still good.
    if (auto found = std::find(list.begin(), list.end(), slotContent); found != list.end())
        list.erase(found);
    onRemoveContent.Raise(slotContent);
}

// Hits.

int Slot::Hit(const std::shared_ptr<HitContext>& context) {
    auto current = GetCurrentContent();
    if (!current || !current->IsAlive())
        return 0;
    if (std::dynamic_pointer_cast<Block>(current))
        return current->Hit(context);
    int points = 0;
    if (auto modifiers = GetAllContent<SlotModifier>())
        for (auto& modifier : *modifiers)
            points += modifier->Hit(context);
    if (std::dynamic_pointer_cast<Chip>(current))
        points += current->Hit(context);
    return points;
}

void Slot::HitAndScore(const std::shared_ptr<HitContext>& context) {
    ItemColorInfo colorBefore = GetCurrentColor();
    int points = Hit(context);
    if (points <= 0)
        return;
    if (auto levelGameplay = gameplay(); levelGameplay && levelGameplay->score)
        levelGameplay->score->AddScore(points);
    ShowScoreEffect(points, colorBefore);
}

// Selection and interaction.

bool Slot::IsInteractable() const {
    auto owner = field();
    return owner && owner->IsInteractable(*this);
}

bool Slot::IsAvaliableForClick(int) const { return IsEnabled(); }

void Slot::OnSelect() {
    if (isSelected)
        return;
    isSelected = true;
    if (auto current = GetCurrentContent())
        current->OnSelect();
}

void Slot::OnUnselect() {
    if (!isSelected)
        return;
    isSelected = false;
    if (auto current = GetCurrentContent())
        current->OnUnselect();
}

std::shared_ptr<TempSlotModule> Slot::GetTempModule() {
    if (!slotModule)
        slotModule = std::make_shared<TempSlotModule>(SharedAs<Slot>());
    return slotModule;
}

Platform::Rect Slot::GetRect() const {
    auto rect = Platform::Rect::Centered(Position(), {Offset, Offset});
    for (auto& item : GetAllContent())
        if (auto* modifier = dynamic_cast<const ISlotRectModifier*>(item.get()))
            rect = modifier->ModifySlotRect(rect);
    return rect;
}

// Hooks.

const TypeInfo& Slot::GetContentBaseType() const { return TypeOf<Slot>(); }

void Slot::OnAddToSpace(Platform::PlaySpace& space) {
    LevelContent::OnAddToSpace(space);
    falling.Set(SideFlags::Bottom, {});
    ResetContentMap();
}

void Slot::OnRemoveFromSpace(Platform::PlaySpace& space) {
    for (auto& item : GetAllContent())
        item->HideAndKill();
    LevelContent::OnRemoveFromSpace(space);
}

void Slot::OnEnable() {
    LevelContent::OnEnable();
    for (auto& item : GetAllContent())
        item->SetEnabled(true);
}

void Slot::OnDisable() {
    LevelContent::OnDisable();
    for (auto& item : GetAllContent())
        item->Hide();
}

Routine Slot::Hiding() { return HidingOf(SharedAs<Slot>()); }
Routine Slot::HidingAndKill() { return HidingAndKillOf(SharedAs<Slot>()); }

Routine Slot::HidingOf(std::shared_ptr<Slot> self) {
    std::vector<Routine> parts;
    for (auto& item : self->GetAllContent())
        parts.push_back(item->Hiding());
    co_yield Platform::RoutineScheduler::Parallel(std::move(parts));
    co_yield self->LevelContent::Hiding();
}

Routine Slot::HidingAndKillOf(std::shared_ptr<Slot> self) {
    std::vector<Routine> parts;
    for (auto& item : self->GetAllContent())
        parts.push_back(item->HidingAndKill());
    co_yield Platform::RoutineScheduler::Parallel(std::move(parts));
    co_yield self->LevelContent::Hiding();
    self->Kill();
}

} // namespace KMatchThree::Core
