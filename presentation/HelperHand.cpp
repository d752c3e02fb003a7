/*
 * Loops a hand between two slots until the player's next turn, then hides and destroys it. Animate
 * joins the field's context and starts the routine on the field's scheduler; the routine picks the
 * direction and drives both position and sampled clip from one running phase. It takes the field
 * weakly and drops its lock before the loop, so the waiting hand does not itself own the field.
 */
#include "presentation/HelperHand.h"

#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/MatchSolution.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "platform/ClipPlayer.h"
#include "platform/ClipSampler.h"
#include "platform/EaseCurve.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace KMatchThree::Core {

void HelperHand::Animate(const MatchThreeGameplay::Move& move, const std::shared_ptr<Field>& field) {
    if (!field)
        return;
    SetContext(field->GetContext());
    field->Scheduler().Start(Hand(std::static_pointer_cast<HelperHand>(shared_from_this()), move, field));
}

Kovrel::Routine HelperHand::Hand(std::shared_ptr<HelperHand> self, MatchThreeGameplay::Move move,
                                 std::weak_ptr<Field> fieldRef) {
    auto field = fieldRef.lock();
    auto object = self->Owner();
    if (!field || !field->slots || !object)
        co_return;
    auto start = field->slots->Get(move.A);
    auto end = field->slots->Get(move.B);
    if (!start || !end)
        co_return;
    // If the slot of A already holds a piece of the match, the ends are swapped; without a
    // solution the hand goes from A to B.
    if (move.solution) {
        auto& matched = move.solution->contents;
        for (auto& content : start->GetAllContent())
            if (std::find(matched.begin(), matched.end(), content) != matched.end()) {
                std::swap(start, end);
                break;
            }
    }
    const auto from = Slot::CellCenter(start->coordinate);
    const auto to = Slot::CellCenter(end->coordinate);
    object->SetLocalPosition({from.x, from.y, 0});

    // Shared with the handler, which then touches no local of the routine.
    auto moved = std::make_shared<bool>(false);
    Kovrel::ScopedHandler<> turn;
    if (field->gameplay)
        turn = {field->gameplay, field->gameplay->onNextTurn, [moved] { *moved = true; }};
    auto player = object->GetComponent<Platform::ClipPlayer>();
    if (player)
        player->Play("Show");

    auto space = field->space();
    auto sampler = object->GetComponent<Platform::ClipSampler>();
    float speed = 1;
    if (sampler && sampler->Length() > 0)
        speed = 1 / sampler->Length();
    field.reset();
    float t = 0;
    while (!*moved) {
        // The phase folds into a there-and-back: t 0.5 is halfway out, 1 is the far slot, 1.5 is
        // halfway back. The clip runs on t / 2, so one pass of it covers the whole round trip.
        float u = std::fmod(t, 2.0f);
        float p = 1 - std::abs(u - 1);
        float e = std::clamp(Platform::EaseCurve::Evaluate(Platform::EaseCurve::InOutCubic, p), 0.0f, 1.0f);
        auto at = from + (to - from) * e;
        object->SetLocalPosition({at.x, at.y, 0});
        if (sampler)
            sampler->SetTime(std::clamp(std::fmod(t / 2, 1.0f), 0.0f, 1.0f));
        // Without a play space the phase stands still.
        t += (space ? space->Clock().DeltaTime() : 0.0f) * speed * 0.5f;
        co_yield nullptr;
    }
    turn.Remove();
    if (player) {
        auto hide = player->PlayAndWait("Hide");
        co_yield hide;
    }
    self->SetContext(nullptr);
    object->Destroy();
}

} // namespace KMatchThree::Core
