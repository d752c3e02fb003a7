/*
 * Runs the shuffle as one long routine: gather the chips, fly them to the box, shuffle them while
 * disabled, fly them out, then hand the field to GravityTask. The box's animation sets the pace
 * through named callbacks, which reach the routine by a shared flag that is raised by "Open" and
 * lowered between the two halves. MoveChip carries a single chip and serves both directions; the
 * flights of one direction run in parallel. The field and gameplay are held weakly and locked
 * again after waits, since either may go while the routine is suspended.
 */
#include "level/ShuffleBooster.h"

#include "board/Chip.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/GravityTask.h"
#include "platform/EaseCurve.h"
#include "platform/EngineTime.h"
#include "platform/SoundPlayer.h"
#include "platform/SpaceClock.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KMath.h"

#include <algorithm>
#include <array>

namespace KMatchThree::Core {

namespace {

constexpr std::array<float, 2> FlightDurations{1.0f, 1.5f};

} // namespace

ShuffleBooster::ShuffleBooster() : putChipBouncing(std::make_shared<ExplosionParameters>()) {}

bool ShuffleBooster::FilterSlot(const Slot& slot) const {
    auto content = slot.GetCurrentContent();
    return content && content->IsAlive();
}

// The work sits in a static routine that takes the booster as a shared pointer. The coroutine
// frame then owns it across suspensions, where a member coroutine would keep only a bare this.
Kovrel::Routine ShuffleBooster::SlotLogic(std::shared_ptr<Slot>) { return SlotLogicOf(SharedAs<ShuffleBooster>()); }

Kovrel::Routine ShuffleBooster::SlotLogicOf(std::shared_ptr<ShuffleBooster> self) {
    std::weak_ptr<Field> fieldRef = self->field();
    std::weak_ptr<LevelGameplay> gameplayRef = self->gameplay();
    {
        auto board = fieldRef.lock();
        if (!board || !board->slots || gameplayRef.expired())
            co_return;
        const auto& edge = board->slots->edge;
        // The middle of the board's edge rectangle: x 0 with width 8 gives 4. Chips later fly to
        // this same position.
        self->SetPosition({edge.x + edge.width / 2, edge.y + edge.height / 2});
    }
    // No hint shows over the box.
    struct HintLock {
        std::weak_ptr<LevelGameplay> gameplay;
        const void* owner;
        // Being a local of the coroutine, the lock is released on a normal end and also when the
        // routine is destroyed while suspended. A gameplay that has already gone needs no release.
        ~HintLock() {
            if (auto levelGameplay = gameplay.lock())
                std::erase(levelGameplay->hintLockers, owner);
        }
    } hintLock{gameplayRef, self.get()};
    gameplayRef.lock()->hintLockers.push_back(self.get());

    // Shared rather than a plain local, because the animation runs as a separate routine and its
    // callback may be called after this frame is gone. The callback holds the booster weakly for
    // the same reason.
    auto open = std::make_shared<bool>(false);
    std::weak_ptr<ShuffleBooster> weak = self;
    auto onCallback = [weak, open](const std::optional<std::string>& name) {
        if (!name)
            return;
        if (*name == "Open")
            *open = true;
        else if (*name == "Shake" || *name == "Fill")
            if (auto booster = weak.lock(); booster && booster->soundPlayer)
                booster->soundPlayer->Play(*name);
    };
    Platform::RoutineHandle animation;
    if (auto board = fieldRef.lock())
        animation = board->Scheduler().Start(self->PlayAnimation(onCallback));
    // Once the box has gone (or never came), nothing is left to open it: every wait passes.
    auto waitingForOpen = [&fieldRef, &animation, open] {
        // Evaluated anew on each frame. It stops the waiting when the flag is up, the field has
        // gone, no animation was started, or the animation is no longer running.
        auto board = fieldRef.lock();
        return !*open && board && animation && board->Scheduler().IsRunning(animation);
    };

    // The chips are fixed here, before the first wait, and the same list is used for both flights
    // and the shuffle. Contents that are not chips fail the cast and stay where they are.
    std::vector<std::shared_ptr<Chip>> chips;
    if (auto board = fieldRef.lock())
        for (auto& [coordinate, slot] : board->slots->all)
            if (auto chip = std::dynamic_pointer_cast<Chip>(slot->GetCurrentContent()))
                chips.push_back(std::move(chip));

    while (waitingForOpen())
        co_yield Kovrel::NextFrame{};
    {
        std::vector<Kovrel::Routine> flights;
        for (auto& chip : chips)
            flights.push_back(self->MoveChip(chip, self->Position()));
        // The routine resumes only when the slowest flight has landed, so no chip is disabled in
        // mid-air below.
        auto all = Platform::RoutineScheduler::Parallel(std::move(flights));
        co_yield std::move(all);
    }

    for (auto& chip : chips)
        chip->SetEnabled(false);
    bool shuffled = false;
    // Redeem is reached only when Shuffle reports success, so a failed shuffle costs no item. The
    // turn further down is counted only when both succeeded.
    if (auto levelGameplay = gameplayRef.lock())
        shuffled = levelGameplay->Shuffle(chips, false) && self->Redeem();
    *open = false;

    while (waitingForOpen())
        co_yield Kovrel::NextFrame{};
    for (auto& chip : chips)
        chip->SetEnabled(true);
    {
        std::vector<Kovrel::Routine> flights;
        for (auto& chip : chips) {
            // Read after the shuffle, so this is the chip's new slot. A chip without a slot gets
            // no flight.
            auto slot = chip->slotModule ? chip->slotModule->Slot() : nullptr;
            if (!slot)
                continue;
            const Platform::Vector2 target = slot->Position();
            // The lambda captures nothing and receives everything by value. Parameters are copied
            // into the coroutine frame, while captures would live in the lambda object, which is
            // gone after this loop step.
            auto fly = [](std::shared_ptr<ShuffleBooster> booster, std::shared_ptr<Chip> flying,
                          Platform::Vector2 to, std::weak_ptr<Field> boardRef) -> Kovrel::Routine {
                {
                    auto move = booster->MoveChip(flying, to);
                    co_yield std::move(move);
                }
                // Each chip sets off its own bounce as it lands, without waiting for the other
                // flights.
                if (auto board = boardRef.lock())
                    board->Explode(to, booster->putChipBouncing);
            };
            flights.push_back(fly(self, chip, target, fieldRef));
        }
        auto all = Platform::RoutineScheduler::Parallel(std::move(flights));
        co_yield std::move(all);
    }

    if (auto levelGameplay = gameplayRef.lock()) {
        if (shuffled)
            self->CountTurn();
        // Queued whether or not the shuffle succeeded, as long as the gameplay still exists.
        levelGameplay->NextTask<GravityTask>();
    }
}

Kovrel::Routine ShuffleBooster::MoveChip(std::shared_ptr<Chip> chip, Platform::Vector2 target) {
    return MoveChipOf(SharedAs<ShuffleBooster>(), std::move(chip), target);
}

Kovrel::Routine ShuffleBooster::MoveChipOf(std::shared_ptr<ShuffleBooster> self, std::shared_ptr<Chip> chip,
                                           Platform::Vector2 target) {
    const Platform::Vector2 start = chip->Position();
    // Drawn per chip, so the chips take off scattered over the first 0.3 s instead of as one
    // block.
    const float delay = self->Random().Range(0.0f, MaxDelay);
    co_yield Kovrel::WaitForSeconds(delay, Platform::EngineTime::Current().Scaled());
    const float duration = self->Random().ValueRange(FlightDurations);
    float t = 0;
    while (t < 1) {
        const float eased = std::clamp(Platform::EaseCurve::Evaluate(Platform::EaseCurve::InOutCubic, t), 0.0f, 1.0f);
        // Easing applies to the straight path alone; the arc is added on top from the raw t,
        // scaled by ArcHeight.
        chip->SetPosition(start + (target - start) * eased +
                          Platform::Vector2(0, 1) * (ArcHeight * Kovrel::KMath::SinNatural(t)));
        co_yield Kovrel::NextFrame{};
        auto* clock = self->Clock();
        // Progress is a share of the flight: with a duration of 1.5 s, a frame of 0.03 s adds
        // 0.02. Without a clock, a fixed frame keeps t growing so that the loop still ends.
        t += (clock ? clock->DeltaTime() : Platform::EngineTime::FixedFrame) / duration;
    }
    // The loop leaves once t reaches 1 without drawing that frame, so the last drawn position
    // falls short of the target.
    chip->SetPosition(target);
}

void ShuffleBooster::Serialize(Kovrel::Serialization::Writer& writer) const {
    FieldBooster::Serialize(writer);
    writer.Write("putChipBouncing", putChipBouncing);
}

void ShuffleBooster::Deserialize(Kovrel::Serialization::Reader& reader) {
    FieldBooster::Deserialize(reader);
    reader.Read("putChipBouncing", putChipBouncing);
}

} // namespace KMatchThree::Core
