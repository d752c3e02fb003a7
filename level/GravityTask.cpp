/*
 * Runs the fall as one routine: it bakes the slot map, gathers and starts the chips, then stays in
 * a frame loop while something is generated or unstable. Chips announced by the generation event
 * join the same list, so they are started, checked and stopped like the first ones. After the loop
 * the order matters: stop listening, stop the chips, wait until none simulates, fill the
 * reactions, and only then hand over to matching.
 */
#include "level/GravityTask.h"

#include "board/Chip.h"
#include "board/ChipGeneratorController.h"
#include "board/ChipPhysic.h"
#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/Reactions.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "level/MatchingTask.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"

#include <algorithm>
#include <optional>

namespace KMatchThree::Core {

void GravityTask::OnCreate() {
    LevelGameplay::Task::OnCreate();
    auto owner = gameplay();
    if (!owner)
        return;
    // Weak references are stored here once; the routine locks them when it needs them and copes
    // with a missing one.
    slotsRef = owner->slots;
    if (auto context = owner->Context()) {
        physicRef = context->GetMember<ChipPhysic>();
        generatorRef = context->GetMember<ChipGeneratorController>();
    }
}

Kovrel::Routine GravityTask::Logic() {
    return LogicOf(std::static_pointer_cast<GravityTask>(shared_from_this()));
}

Kovrel::Routine GravityTask::LogicOf(std::shared_ptr<GravityTask> self) {
    auto map = self->slots();
    if (auto chipPhysic = self->physic())
        chipPhysic->OnStartGravity();
    if (map)
        map->Bake();

    // Cleared first, since the list may still hold chips of an earlier run. Slots that are not
    // visible are passed over, and content that is not a chip is ignored.
    self->chips.clear();
    if (map)
        for (auto& [coordinate, slot] : map->all)
            if (slot->visible())
                if (auto chip = std::dynamic_pointer_cast<Chip>(slot->GetCurrentContent()))
                    self->chips.push_back(std::move(chip));
    // Walks a copy, so the loop stays valid even if starting a chip changes the list.
    for (auto& chip : std::vector(self->chips))
        chip->StartSimulation();

    // Removed again however the phase ends, so a stopped field leaves no handler behind.
    struct Listening {
        std::shared_ptr<LevelEvents> events;
        std::optional<Kovrel::EventToken> token;
        ~Listening() {
            if (events && token)
                events->onGenerate.Remove(*token);
        }
        void Stop() {
            if (events && token)
                events->onGenerate.Remove(*token);
            token.reset();
        }
    } listening{self->events, std::nullopt};
    if (self->events) {
        // The event outlives this phase, so its handler holds the task weakly.
        std::weak_ptr<GravityTask> weak = self;
        listening.token = self->events->onGenerate.Add([weak](const std::shared_ptr<Chip>& chip) {
            auto task = weak.lock();
            if (!task || !chip)
                return;
            task->chips.push_back(chip);
            chip->StartSimulation();
        });
    }

    auto owner = self->field();
    auto clock = owner ? owner->GetContext()->GetArgument<Platform::SpaceClock>() : nullptr;
    double lastGeneration = 0;
    auto generating = [&] {
        const double now = clock ? clock->Time() : 0.0;
        // The pause counts as generating, otherwise the phase could end between two chips. With a
        // chip made at 5.00 s, a frame at 5.05 s returns true without asking; one at 5.12 s asks
        // again.
        if (now < lastGeneration + generationGap)
            return true;
        auto controller = self->generator();
        if (!controller || !controller->Generate())
            return false;
        lastGeneration = now;
        return true;
    };
    auto unstable = [&] {
        return std::any_of(self->chips.begin(), self->chips.end(), [](const std::shared_ptr<Chip>& chip) {
            return !chip->IsStable();
        });
    };

    bool gravity = false;
    // Generation is asked first, so a frame that generates never gets to the stability check. A
    // board that is stable with nothing to generate skips the body and leaves the flag false.
    while (generating() || unstable()) {
        gravity = true;
        co_yield Kovrel::NextFrame{};
    }

    // No chip may join the list from here on: it would be started after the others were told to
    // stop, and the loops below walk the list itself.
    listening.Stop();
    for (auto& chip : self->chips)
        chip->StopSimulation();
    // Stopping is only a request; matching must not begin while a chip still simulates.
    while (std::any_of(self->chips.begin(), self->chips.end(),
                       [](const std::shared_ptr<Chip>& chip) { return chip->IsSimulating(); }))
        co_yield Kovrel::NextFrame{};

    if (gravity && owner)
        Reactions::Get(*owner)->Fill(Reaction::Type::Gravity);
    if (auto gameplay = self->gameplay())
        gameplay->NextTask<MatchingTask>();
}

} // namespace KMatchThree::Core
