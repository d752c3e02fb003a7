/*
 * Runs the ladybird's walks and its flight as coroutines on frame time. After a move the reaction
 * picks the ladybirds that may walk, builds one shared list of target slots and runs a Move for
 * each in parallel; each Move takes its slot out of that list. The field lastCoord links the two:
 * a walk writes it on arrival, so a difference from the present slot tells the reaction that
 * something else moved the ladybird. Collecting replaces the plain ingredient's leaving and gives
 * up the slot before the flight, so the turn need not wait for it.
 */
#include "board/Ladybird.h"

#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/LevelContentAnimator.h"
#include "board/Reactions.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "platform/SortingGroup.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/RandomExtensions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Platform::SideFlags;
using Platform::Sides;
using Platform::Vector2;

namespace {

constexpr float Pi = 3.14159265358979f;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float FrameTime() {
    return Platform::EngineTime::Current().DeltaTime();
}

// Calls `apply` with the share of `duration` gone by, every frame of engine time, and with 1 at
// the end.
Routine Over(float duration, std::function<void(float)> apply) {
    // A duration of 0.8 with frames of 0.25 applies 0, 0.3125, 0.625, 0.9375 and then 1. A
    // duration of zero applies 1 at once, without waiting a frame.
    float elapsed = 0;
    while (elapsed < duration) {
        apply(elapsed / duration);
        co_yield Kovrel::NextFrame{};
        elapsed += FrameTime();
    }
    apply(1);
}

// The turn from one direction to another the shorter way: the difference in (-180, 180].
float ShorterTurn(float from, float to) {
    // The remainder keeps the sign of the difference and stays within 360 either way, so one
    // correction is enough. From 0 to 270 gives -90; from 270 to 0 gives 90.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

std::shared_ptr<Slot> SlotOf(const SlotContent& content) {
    return content.slotModule ? content.slotModule->Slot() : nullptr;
}

// The live neighbours on the straight sides, in the slot's neighbour order.
std::vector<std::pair<SideFlags, std::shared_ptr<Slot>>> StraightNeighbours(const Slot& slot) {
    std::vector<std::pair<SideFlags, std::shared_ptr<Slot>>> found;
    for (auto& [side, weak] : slot.nearSlot)
        if (Sides::IsStraight(side))
            if (auto near = weak.lock(); near && near->IsAlive()) found.emplace_back(side, std::move(near));
    return found;
}

} // namespace

Ladybird::Ladybird() : moveExplosion(std::make_shared<ExplosionParameters>()) {}

void Ladybird::Face(float degrees) {
    SetDirection(degrees);
    if (auto body = BodyObject()) body->SetLocalRotation(Platform::Quaternion::AngleZ(degrees));
}

void Ladybird::SetSortingOrder(int order) {
    if (auto body = BodyObject())
        if (auto group = body->GetComponentInChildren<Platform::SortingGroup>(true))
            group->sortingOrder = order;
}

void Ladybird::OnAddToSpace(Platform::PlaySpace& space) {
    Ingredient::OnAddToSpace(space);
    if (auto owner = field()) Reactions::Get(*owner)->Emit<LadybirdMoveReaction>();
    static constexpr std::array<SideFlags, 4> sides{SideFlags::Right, SideFlags::Top, SideFlags::Left,
                                                    SideFlags::Bottom};
    side = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(sides, &Random(), "InitialSide");
    Face(Sides::Angle(side));
    SetSortingOrder(5);
}

void Ladybird::OnChangeSlot() {
    Ingredient::OnChangeSlot();
    // Set here for the first slot only. Later slot changes leave it alone, which is how the
    // reaction can notice a fall.
    if (!lastCoord)
        if (auto slot = SlotOf(*this)) lastCoord = slot->coordinate;
}

// Walking.

Routine Ladybird::Move(Targets targets) {
    return MoveOf(SharedAs<Ladybird>(), std::move(targets));
}

Routine Ladybird::MoveOf(std::shared_ptr<Ladybird> self, Targets targets) {
    auto slot = SlotOf(*self);
    if (!slot || !targets) co_return;
    std::vector<std::shared_ptr<Slot>> candidates;
    // Only neighbours that no other ladybird has taken from the list yet are candidates.
    for (auto& [side, near] : StraightNeighbours(*slot))
        if (std::find(targets->begin(), targets->end(), near) != targets->end()) candidates.push_back(near);
    auto pick = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(candidates, &self->Random());
    if (!pick) co_return;
    // Taken out before the first yield, so a walk that begins later cannot choose the same slot.
    targets->erase(std::find(targets->begin(), targets->end(), pick));

    auto owner = self->field();
    if (owner) owner->Explode(self->Position(), self->moveExplosion);
    auto walking = self->lcAnimator ? self->lcAnimator->PlayOpenLoopClose("", "Move", "", 10) : nullptr;

    // The old facing has to be read before the loop below overwrites side with the side of the
    // picked slot.
    const float from = Sides::Angle(self->side);
    for (auto& [side, near] : StraightNeighbours(*slot))
        if (near == pick) self->side = side;
    const float to = Sides::Angle(self->side);
    auto turn = Turn(self, from, to);
    co_yield std::move(turn);

    // Eaten: no hit, no score, no destruction of its own.
    if (auto eaten = pick->GetCurrentContent()) eaten->HideAndKill();

    const Vector2 start = slot->Position();
    const Vector2 end = pick->Position();
    // Named before the yield: g++ 12 mishandles temporaries made inside a co_yield expression.
    auto step = [&](float t) {
        // Eases out: at half the time the ladybird has covered 0.875 of the way. The lambda refers
        // to locals of this coroutine, which stays suspended while the walk runs.
        const float k = Clamp01(1 - (1 - t) * (1 - t) * (1 - t));
        self->SetPosition(start + (end - start) * k);
    };
    auto walk = Over(WalkTime, step);
    co_yield std::move(walk);
    // The ladybird enters the new slot only once it has arrived.
    pick->AddContent(self);
    // Without this the next run would take the walk for a fall and let the ladybird rest.
    self->lastCoord = pick->coordinate;

    if (walking) {
        // The walking loop has to end before the still frame below is shown.
        auto stop = self->lcAnimator->StopAndWait(walking);
        co_yield std::move(stop);
    }
    if (self->lcAnimator && self->lcAnimator->animator) self->lcAnimator->animator->ShowLastFrame("Awake");
}

Routine Ladybird::Turn(std::shared_ptr<Ladybird> self, float from, float to) {
    // From 0 to 270 the body turns through -90 degrees, with an eighth of the turn done at half
    // time.
    const float d = ShorterTurn(from, to);
    auto face = [&](float t) { self->Face(from + Clamp01(t * t * t) * d); };
    auto turning = Over(TurnTime, face);
    co_yield std::move(turning);
    // Stores the direction as it was asked for: 270 in that example, where the easing ended at
    // -90.
    self->Face(to);
}

// Leaving the field.

Routine Ladybird::Collecting() {
    return CollectingOf(SharedAs<Ladybird>());
}

Routine Ladybird::CollectingOf(std::shared_ptr<Ladybird> self) {
    auto walking = self->lcAnimator ? self->lcAnimator->PlayOpenLoopClose("", "Move", "", 10) : nullptr;
    const float from = Sides::Angle(self->side);
    // The heading leans 30 to 60 degrees off 90; a lean of 40 with a sign of -1 gives 50.
    const float lean = self->Random().Range(30.0f, 60.0f);
    const float to = 90 + lean * static_cast<float>(self->Random().Sign());
    auto turn = Turn(self, from, to);
    co_yield std::move(turn);

    if (auto owner = self->field()) owner->Explode(self->Position(), self->moveExplosion);
    // The ingredient reaction stops waiting here.
    self->BreakParent();

    if (walking) {
        auto stop = self->lcAnimator->StopAndWait(walking);
        co_yield std::move(stop);
    }
    auto flying = self->lcAnimator ? self->lcAnimator->PlayOpenLoopClose("", "Fly", "", 10) : nullptr;
    // Raised from the order 5 that was set on entering the space.
    self->SetSortingOrder(1000);

    float t = 0;
    while (t < FlightTime) {
        co_yield Kovrel::NextFrame{};
        const float dt = FrameTime();
        t += dt;
        // Sways up to 30 degrees to either side of the heading, one full sway taking about 0.79 s.
        const float direction = to + 30 * std::sin(8 * t);
        self->Face(direction);
        const float radians = direction * Pi / 180;
        // Moves 3 units a second along the present direction, so the flight's path is about 12
        // units long.
        self->SetPosition(self->Position() + Vector2(std::cos(radians), std::sin(radians)) * (3 * dt));
    }
    if (flying) {
        auto stop = self->lcAnimator->StopAndWait(flying);
        co_yield std::move(stop);
    }
}

// The walking reaction.

Routine Ladybird::LadybirdMoveReaction::React() {
    return ReactOf(SharedAs<LadybirdMoveReaction>());
}

Routine Ladybird::LadybirdMoveReaction::ReactOf(std::shared_ptr<LadybirdMoveReaction> self) {
    auto context = self->Context();
    if (!context) co_return;
    std::vector<std::shared_ptr<Ladybird>> ladybirds;
    // Ladybirds that have flown off are still members but have no slot; counting them would keep
    // the reaction alive and break the slot lookups below.
    for (auto& ladybird : context->GetMembers<Ladybird>())
        if (SlotOf(*ladybird)) ladybirds.push_back(ladybird);
    if (ladybirds.empty()) {
        self->Kill();
        co_return;
    }
    // A ladybird moved by other means (a fall) since its last walk takes its new place and rests.
    std::erase_if(ladybirds, [](const std::shared_ptr<Ladybird>& ladybird) {
        const auto here = SlotOf(*ladybird)->coordinate;
        // With lastCoord at (2, 3) and the slot now at (2, 2), the ladybird rests for this move.
        // Its new place is recorded, so it can walk after the next one.
        if (!ladybird->lastCoord || *ladybird->lastCoord == here) return false;
        ladybird->lastCoord = here;
        return true;
    });
    if (ladybirds.empty()) co_return;

    // Shared by pointer, so every walk sees what the others have taken.
    auto targets = std::make_shared<std::vector<std::shared_ptr<Slot>>>();
    for (auto& ladybird : ladybirds)
        for (auto& [side, near] : StraightNeighbours(*SlotOf(*ladybird))) {
            // An empty slot gives null, fails the first cast and is skipped.
            auto current = near->GetCurrentContent();
            if (!std::dynamic_pointer_cast<Chip>(current) || !dynamic_cast<IDestroyable*>(current.get()))
                continue;
            // A chip between two ladybirds is listed once, so a single erase in Move takes it away
            // from both.
            if (std::find(targets->begin(), targets->end(), near) == targets->end()) targets->push_back(near);
        }
    // A ladybird is a chip too; without this step one could eat another.
    std::erase_if(*targets, [](const std::shared_ptr<Slot>& slot) {
        return std::dynamic_pointer_cast<Ladybird>(slot->GetCurrentContent()) != nullptr;
    });

    std::vector<Routine> walks;
    for (auto& ladybird : ladybirds)
        walks.push_back(ladybird->Move(targets));
    auto all = Platform::RoutineScheduler::Parallel(std::move(walks));
    co_yield std::move(all);
    // Reached even when no ladybird found a chip to eat.
    co_yield Reactor::Result::CompleteToGravity;
}

// Stored form.

void Ladybird::Serialize(Kovrel::Serialization::Writer& writer) const {
    // The base keys go first, and Deserialize reads in the same order.
    Ingredient::Serialize(writer);
    writer.Write("moveExplosion", moveExplosion);
}

void Ladybird::Deserialize(Kovrel::Serialization::Reader& reader) {
    Ingredient::Deserialize(reader);
    reader.Read("moveExplosion", moveExplosion);
}

} // namespace KMatchThree::Core
