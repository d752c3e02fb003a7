/*
 * Turns remaining moves into bombs and then clears the field of them. Logic places the bombs and,
 * as its last step, starts SettingOff on the board's scheduler, which hits them one by one. Both
 * raise matchDate, because a bomb cannot be hit in the match cycle it was born in. SettingOff
 * leaves its list of refusing bombs in `refused`, which IsComplete reads so as not to wait for
 * them. OnAddToSpace has to come first: it fetches the slot map, without which no bomb is placed
 * or found.
 */
#include "level/BombsBonus.h"

#include "board/Chip.h"
#include "board/ContentInfoVariable.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelGameplay.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "level/MatchingTask.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "platform/StorageMarks.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"
#include "utility/RandomExtensions.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Routine;

namespace {

// Content without a simulation counts as allowed to wait.
bool AllowsWaiting(const LevelContent& content) { return !content.simulation || content.simulation->AllowToWait(); }

bool IsPlainChip(const std::shared_ptr<SlotContent>& content) {
    // Being a Chip is not enough, since bombs are chips too; the storage mark has to be there as
    // well.
    return content && std::dynamic_pointer_cast<Chip>(content) &&
           Platform::HasMark(content->GetStorageMarks(), Platform::StorageMarks::DefaultElement);
}

} // namespace

BombsBonus::BombsBonus() : explosion(std::make_shared<ExplosionParameters>()) {}

namespace {

bool Holds(const std::vector<std::weak_ptr<BombChipBase>>& bombs, const BombChipBase& bomb) {
    // Compares by identity. An entry whose bomb is gone locks to null and so matches nothing.
    return std::any_of(bombs.begin(), bombs.end(), [&](const auto& weak) { return weak.lock().get() == &bomb; });
}

} // namespace

bool BombsBonus::Refused(const BombChipBase& bomb) const { return Holds(refused, bomb); }

bool BombsBonus::IsComplete() {
    if (bombIDs.empty())
        return true;
    // A bonus that converts nothing per run would wait for moves that never go.
    auto owner = gameplay();
    if (count > 0 && owner && owner->AllowToMove())
        return false;
    auto context = Context();
    if (!context)
        return true;
    for (auto& bomb : context->GetMembers<BombChipBase>()) {
        if (!bomb->IsAlive() || !bomb->visible() || !IsCounted(*bomb))
            continue;
        // A bomb going off keeps the field alive until it is done.
        if (bomb->destroying())
            return false;
        // Tested after destroying(), so a bomb that refused its hit but was set off later still
        // holds the bonus open.
        if (Refused(*bomb))
            continue;
        // A bomb that is not the current content of a slot cannot be drawn by Candidates either,
        // so waiting for it here could last forever. A bomb without a slot module gives an empty
        // list and is passed over.
        for (auto& slot : bomb->slotModule ? bomb->slotModule->Slots() : std::vector<std::shared_ptr<Slot>>())
            if (slot->IsAlive() && slot->visible() && slot->GetCurrentContent() == bomb)
                return false;
    }
    return true;
}

std::vector<std::shared_ptr<BombChipBase>>
BombsBonus::Candidates(const std::vector<std::weak_ptr<BombChipBase>>& tried) const {
    std::vector<std::shared_ptr<BombChipBase>> found;
    if (!slots)
        return found;
    for (auto& [coordinate, slot] : slots->all) {
        if (!slot || !slot->IsAlive())
            continue;
        auto bomb = std::dynamic_pointer_cast<BombChipBase>(slot->GetCurrentContent());
        // A bomb that covers several slots is met once for each; listing it once keeps its chance
        // in the draw equal to the others'.
        if (bomb && bomb->IsAlive() && bomb->visible() && !bomb->destroying() && IsCounted(*bomb) && !Holds(tried, *bomb) &&
            std::find(found.begin(), found.end(), bomb) == found.end())
            found.push_back(std::move(bomb));
    }
    return found;
}

Routine BombsBonus::Logic() { return LogicOf(SharedAs<BombsBonus>()); }

Routine BombsBonus::LogicOf(std::shared_ptr<BombsBonus> self) {
    auto owner = self->gameplay();
    auto board = self->field();
    if (!owner || !board)
        co_return;
    auto* clock = self->Clock();
    auto& random = self->Random();

    const int units = self->GetBonusUnits(self->count);
    if (units > 0) {
        std::vector<std::shared_ptr<Slot>> targets;
        if (self->slots)
            for (auto& [coordinate, slot] : self->slots->all)
                if (slot && IsPlainChip(slot->GetCurrentContent()))
                    targets.push_back(slot);

        for (int unit = 0; unit < units; ++unit) {
            // Called before a bomb or a target is looked for, so a unit that places nothing has
            // still spent its turn. With five units and no plain chip the run breaks off after one
            // turn; with no bomb to place, `continue` spends all five.
            owner->OnNextTurn();
            if (self->bombs.empty()) {
                // The turn still counts, so the moves run out.
                if (!std::exchange(self->missingBombsLogged, true))
                    Kovrel::KDebug::Log::Error("The bonus " + self->GetID().value_or("") +
                                               " names no bomb of the content storage");
                continue;
            }
            auto slot = targets.empty() ? nullptr : Kovrel::Extensions::ExtensionsIEnumerator::GrabRandom(targets, &random);
            if (!slot || !slot->IsAlive())
                break;
            // Held here so that its colour can be read before Kill and given to the bomb that
            // takes its place.
            auto replaced = slot->GetCurrentContent();
            auto color = ItemColorInfo::None;
            if (auto* colored = dynamic_cast<IColored*>(replaced.get()))
                color = colored->colorInfo();
            if (replaced)
                replaced->Kill();

            // The storage's bomb is only the pattern: the field gets a clone, and the same pattern
            // can be drawn again for a later unit.
            auto prototype = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(self->bombs, &random);
            auto bomb = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
            if (!bomb)
                continue;
            // With any other colour type the clone keeps the colour it came with.
            if (color.type == ItemColor::Known) {
                auto colored = std::make_shared<ColoredVariable>();
                colored->info = color;
                bomb->SetupVariable(colored);
            }
            // Makes IsCounted accept the bomb, so that SettingOff will pick it.
            bomb->emitType = SlotContent::EmitType::Script;
            board->AddContent(bomb);
            slot->AddContent(bomb);
            bomb->SetLocalPosition({0, 0});
            board->Explode(slot->Position(), self->explosion);
            if (AllowsWaiting(*self) && clock)
                co_yield Kovrel::WaitForSeconds(0.1, *clock);
        }
        // The new bombs may be hit from the next match cycle on.
        ++owner->matchDate;
        if (AllowsWaiting(*self) && clock)
            co_yield Kovrel::WaitForSeconds(0.1, *clock);
    }
    // Also reached with no units, so bombs already on the field are set off when no move is left
    // to convert. Logic ends here without waiting for that routine.
    board->Scheduler().Start(SettingOff(self));
}

Routine BombsBonus::SettingOff(std::shared_ptr<BombsBonus> self) {
    auto owner = self->gameplay();
    auto board = self->field();
    auto context = self->Context();
    if (!owner || !board || !context)
        co_return;
    auto pool = MatchingPool::Get(*context);
    if (!pool)
        co_return;
    // The order matters: the matching task is requested first, then the routine waits for the pool
    // to open, and only after that does it take its ticket.
    owner->NextTask<MatchingTask>();
    auto opening = pool->WaitOpen();
    co_yield std::move(opening);
    // Held until the routine ends, however it ends.
    auto ticket = pool->Use();
    auto* clock = self->Clock();
    auto& random = self->Random();
    // The bombs of this run that refused their hit; the bonus goes by the latest run's list.
    std::vector<std::weak_ptr<BombChipBase>> tried;
    // Each pass sets a bomb off, notes it in `tried`, or moves matchDate past its birth, so a bomb
    // that keeps refusing cannot hold the loop.
    for (;;) {
        // Gathered anew each time, since the previous explosion may have set off or removed other
        // bombs.
        auto candidates = self->Candidates(tried);
        if (candidates.empty())
            break;
        auto bomb = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(candidates, &random);
        auto slot = bomb->slotModule ? bomb->slotModule->Slot() : nullptr;
        // Read before the hit and before matchDate goes up. A bomb born at 7 and drawn at 7 may
        // survive without being noted; matchDate becomes 8, and if it refuses again then, it goes
        // into `tried`. A bomb without a slot is noted at once, as it cannot be hit.
        const bool bornThisCycle = bomb->birthDate == owner->matchDate;
        if (slot)
            bomb->HitAndScore(HitContext::Create(*context, slot, HitReason::Reaction));
        // A bomb born in this cycle is hittable after the next step; any other refusal stands.
        if (!bomb->destroying() && (!slot || !bornThisCycle))
            tried.push_back(bomb);
        ++owner->matchDate;
        // Yields in both cases, so the bombs are not all hit within a single step.
        if (AllowsWaiting(*self) && clock)
            co_yield Kovrel::WaitForSeconds(0.05, *clock);
        else
            co_yield Kovrel::NextFrame{};
    }
    // Stored before the ticket is given back, so whatever goes on after the release finds
    // IsComplete using the new list. A run that returned early leaves the older list in place.
    self->refused = std::move(tried);
    ticket.Dispose();
}

void BombsBonus::OnAddToSpace(Platform::PlaySpace& space) {
    CompleteBonus::OnAddToSpace(space);
    auto context = Context();
    slots = context ? context->GetArgument<Slots>() : nullptr;
    bombs.clear();
    // Goes through the storage rather than the IDs, so an ID listed twice does not double its
    // bomb's chance in the draw.
    for (auto& bomb : LevelContent::storage().GetItems<BombChipBase>())
        if (auto id = bomb->GetID(); id && std::find(bombIDs.begin(), bombIDs.end(), *id) != bombIDs.end())
            bombs.push_back(bomb);
}

void BombsBonus::Serialize(Kovrel::Serialization::Writer& writer) const {
    CompleteBonus::Serialize(writer);
    writer.Write("count", count);
    writer.Write("bombs", bombIDs);
    writer.Write("explosion", explosion);
}

void BombsBonus::Deserialize(Kovrel::Serialization::Reader& reader) {
    CompleteBonus::Deserialize(reader);
    reader.Read("count", count);
    // Without the entry the present IDs stay; an entry with an empty list clears them, and
    // IsComplete is then true at once.
    if (reader.FindEntry("bombs")) {
        bombIDs.clear();
        for (auto& id : reader.ReadCollection<std::string>("bombs"))
            bombIDs.push_back(id);
    }
    // A null read here is replaced by default parameters, because LogicOf passes the explosion on
    // without a check.
    reader.Read("explosion", explosion);
    if (!explosion)
        explosion = std::make_shared<ExplosionParameters>();
}

} // namespace KMatchThree::Core
