/*
 * Turns touches into slots and matched chips into new board content for the rule sets. SlotUnder
 * picks the slot, FindRecipe finds the mix for a pair of chips, and MakeMix and PlaceBomb clone a
 * prototype, set the clone up and only then hand it to the field. The class keeps no state besides
 * the tokens in TouchHandlers; the list of mixes already logged belongs to the caller.
 */
#include "level/RuleSetSupport.h"

#include "board/Chip.h"
#include "board/ContentInfoVariable.h"
#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "level/ChipMix.h"
#include "level/ChipMixRecipe.h"
#include "platform/AssetCatalog.h"
#include "platform/EaseCurve.h"
#include "platform/SceneObject.h"
#include "platform/StorageMarks.h"
#include "platform/TouchTracker.h"
#include "serialization/ISerializableExtensions.h"
#include "utility/KDebug.h"
#include "utility/KMath.h"

#include <algorithm>

namespace KMatchThree::Core {

using Platform::Vector2;

// Earlier handlers are removed first, so a repeated Add does not make a touch answer twice. This
// works only with the tracker they were added to, because the tokens belong to its events.
void RuleSetSupport::TouchHandlers::Add(Platform::TouchTracker& touches, Handler begin, Handler move, Handler end) {
    Remove(touches);
    if (begin)
        beginToken = touches.onTouchBegin.Add(std::move(begin));
    if (move)
        moveToken = touches.onTouch.Add(std::move(move));
    if (end)
        endToken = touches.onTouchEnd.Add(std::move(end));
}

void RuleSetSupport::TouchHandlers::Remove(Platform::TouchTracker& touches) {
    if (beginToken)
        touches.onTouchBegin.Remove(*beginToken);
    if (moveToken)
        touches.onTouch.Remove(*moveToken);
    if (endToken)
        touches.onTouchEnd.Remove(*endToken);
    // Cleared so that a second Remove, or the one at the start of Add, does nothing.
    beginToken.reset();
    moveToken.reset();
    endToken.reset();
}

// Spans are distances, not counts: cells (2,5), (3,5) and (4,5) give dx 2 and dy 0, and a single
// cell gives 0 and 0. Without cells dx and dy are left unwritten, so the caller must check the
// answer first.
bool RuleSetSupport::Spans(const std::vector<Platform::GridPoint>& cells, int& dx, int& dy) {
    if (cells.empty())
        return false;
    auto [left, right] = std::minmax_element(cells.begin(), cells.end(), [](auto a, auto b) { return a.x < b.x; });
    auto [bottom, top] = std::minmax_element(cells.begin(), cells.end(), [](auto a, auto b) { return a.y < b.y; });
    dx = right->x - left->x;
    dy = top->y - bottom->y;
    return true;
}

bool RuleSetSupport::IsDefault(const std::shared_ptr<SlotContent>& content) {
    return content && Platform::HasMark(content->GetStorageMarks(), Platform::StorageMarks::DefaultElement);
}

bool RuleSetSupport::IsUsable(const std::shared_ptr<Slot>& slot) { return slot && slot->IsAlive(); }

// Without a touch control there is no reference to convert by, and the position comes back
// unchanged; ToWorldPosition does the same, so the two stay consistent.
Vector2 RuleSetSupport::ToFieldPosition(const LevelGameplay& gameplay, Vector2 world) {
    auto touches = gameplay.control();
    return touches ? touches->ToReference(world) : world;
}

Vector2 RuleSetSupport::ToWorldPosition(const LevelGameplay& gameplay, Vector2 local) {
    auto touches = gameplay.control();
    auto reference = touches ? touches->Reference() : nullptr;
    return reference ? reference->TransformPoint(Platform::Vector3(local.x, local.y, 0)).XY() : local;
}

std::shared_ptr<Slot> RuleSetSupport::SlotUnder(const LevelGameplay& gameplay, Vector2 world) {
    if (!gameplay.slots)
        return nullptr;
    // Slots that cannot be clicked are left out before the search, so a blocked slot nearer to the
    // finger does not hide a usable one within reach.
    std::vector<std::shared_ptr<Slot>> candidates;
    candidates.reserve(gameplay.slots->all.Count());
    for (auto& [coordinate, slot] : gameplay.slots->all)
        if (slot->IsAvaliableForClick(0))
            candidates.push_back(slot);
    if (auto touches = gameplay.control())
        return touches->Nearest(candidates, world, Platform::TouchTracker::PickThreshold);
    // Without a control a temporary tracker does the same search with the same threshold.
    return Platform::TouchTracker().Nearest(candidates, world, Platform::TouchTracker::PickThreshold);
}

std::shared_ptr<ChipMixRecipe> RuleSetSupport::FindRecipe(const std::vector<std::shared_ptr<ChipMixRecipe>>& mixes,
                                                          const std::string& idA, const std::string& idB,
                                                          std::vector<std::string>& missing) {
    // The first recipe that fits the pair decides. If its mix is missing the answer is none, even
    // when a later recipe for the same pair has one.
    for (auto& recipe : mixes)
        if (recipe && recipe->Equals(idA, idB))
            return HasMix(*recipe, missing) ? recipe : nullptr;
    return nullptr;
}

bool RuleSetSupport::HasMix(const ChipMixRecipe& recipe, std::vector<std::string>& missing) {
    if (LevelContent::GetItem<ChipMix>(recipe.mix))
        return true;
    // The level data names a mix the content storage lacks: the pair plays as plain chips.
    if (std::find(missing.begin(), missing.end(), recipe.mix) == missing.end()) {
        // Remembering the ID keeps the log short: this check runs again each time the pair is
        // looked up, and only the first failure is reported.
        missing.push_back(recipe.mix);
        Kovrel::KDebug::Log::Error("The rule set names the mix '" + recipe.mix + "' for " + recipe.firstChip + " and " +
                                   recipe.secondChip + ", and the content storage has no such mix; they play as plain chips");
    }
    return false;
}

std::shared_ptr<ChipMix> RuleSetSupport::MakeMix(LevelGameplay& gameplay, const ChipMixRecipe& recipe,
                                                 const std::shared_ptr<Chip>& chipA, const std::shared_ptr<Chip>& chipB) {
    auto board = gameplay.field();
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<ChipMix>(recipe.mix));
    // All failures leave before the draw below, so a mix that is not made does not advance the
    // gameplay's random sequence or the match counter.
    if (!mix || !board || !chipA || !chipB)
        return nullptr;
    // One unkeyed draw of the gameplay's; the field then gives the mix its own generator.
    mix->SetRandom(gameplay.Random().NewRandom());
    mix->SetPosition(chipB->Position());
    mix->slot = chipB->slotModule ? chipB->slotModule->Slot() : nullptr;
    // Chip B goes first as the centre, the reverse of this method's parameter order; its position
    // and slot were given to the mix above.
    mix->SetChips(chipB, chipA);
    ++gameplay.matchDate;
    gameplay.HideHint();
    board->AddContent(mix);
    return mix;
}

std::shared_ptr<SlotContent> RuleSetSupport::PlaceBomb(LevelGameplay& gameplay,
                                                       const std::shared_ptr<SlotContent>& prototype,
                                                       const std::shared_ptr<Slot>& slot, int birth,
                                                       const std::optional<ItemColorInfo>& colour) {
    auto board = gameplay.field();
    if (!prototype || !slot || !board)
        return nullptr;
    auto bomb = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
    if (!bomb)
        return nullptr;
    // Everything down to the emit type is set before the field gets the bomb, so the field
    // receives it complete.
    bomb->birthDate = birth;
    bomb->SetPosition(slot->Position());
    // The colour is dropped without notice for a bomb that has none, so callers can pass the
    // match's colour for any prototype.
    if (colour && dynamic_cast<IColored*>(bomb.get())) {
        auto variable = std::make_shared<ColoredVariable>();
        variable->info = *colour;
        bomb->SetupVariable(variable);
    }
    bomb->emitType = SlotContent::EmitType::Matching;
    board->AddContent(bomb);
    slot->AddContent(bomb);
    return bomb;
}

std::shared_ptr<Platform::Sprite> RuleSetSupport::BombOverlay(const std::optional<std::string>& bombID) {
    if (!bombID)
        return nullptr;
    auto bomb = LevelContent::GetItem<BombChipBase>(*bombID);
    if (!bomb || !bomb->overlayID)
        return nullptr;
    return Platform::AssetCatalog::Main().FindSprite(*bomb->overlayID);
}

// A null content is ignored as well, since the cast of a null pointer gives null.
void RuleSetSupport::SetOverlay(const std::shared_ptr<SlotContent>& content,
                                const std::shared_ptr<Platform::Sprite>& sprite) {
    if (auto* shows = dynamic_cast<IContentWithOverlay*>(content.get()))
        shows->SetOverlay(sprite);
}

// The chip and the clock function are taken by value, so the routine's frame keeps them alive
// between frames. The holder below refers to that chip and is destroyed before it.
Kovrel::Routine RuleSetSupport::Slide(std::shared_ptr<Chip> chip, Vector2 from, Vector2 to, float duration,
                                      std::function<float()> deltaTime) {
    if (!chip)
        co_return;
    // The chip's own fall would pull it back to its slot meanwhile; held as it was before, also
    // when the slide is stopped half-way.
    struct Held {
        Chip& chip;
        bool before;
        explicit Held(Chip& chip) : chip(chip), before(chip.lockPosition) { chip.lockPosition = true; }
        ~Held() { chip.lockPosition = before; }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    } held(*chip);
    // The position is set before the time advances, so the slide starts exactly at `from` but
    // stops short of `to`. With a duration of 1 and steps of 0.25, u runs 0, 0.25, 0.5, 0.75, and
    // the last eased position is 0.875 of the way. With a duration of zero the chip does not move
    // at all.
    for (float t = 0; t < duration;) {
        const float u = duration > 0 ? Kovrel::KMath::Clamp01(t / duration) : 1.0f;
        chip->SetPosition(from + (to - from) * Platform::EaseCurve::Evaluate(Platform::EaseCurve::InOutQuad, u));
        t += deltaTime();
        co_yield Kovrel::NextFrame{};
    }
}

} // namespace KMatchThree::Core
