#pragma once

#include "board/Reaction.h"
#include "utility/Event.h"

#include <memory>
#include <optional>

// The spreading of viruses, run at every move before the other reactions of the board (priority
// 1). Unless a virus was destroyed since the turn loop last began to wait for the player's move,
// each group of viruses that touch on their sides takes one chip next to it, drawn from the
// reaction's own generator: the chip is removed without a hit and a new virus (a copy of the
// content storage's first virus) takes its slot. Gravity runs next. The first virus of a field
// makes the reaction; the first run that finds no virus on the field kills it.
namespace KMatchThree::Core {

class LevelGameplayTask;

class VirusReaction : public Reaction {
public:
    // A virus started its destruction since the last wait for the player's move began.
    bool hit = false;

    int GetPriority() const override { return 1; }
    Type GetReactionType() const override { return Type::Move; }
    Kovrel::Routine React() override;

    // The wait for the player's move begins: a new move, no virus hit yet.
    void OnStartTask(const std::shared_ptr<LevelGameplayTask>& task);

    // The reaction steps, then it listens to the tasks of the turn loop on the level events.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Stops listening, then the reaction steps.
    void OnKill() override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

private:
    static Kovrel::Routine ReactOf(std::shared_ptr<VirusReaction> self);
    void StopListening();

    std::optional<Kovrel::EventToken> taskToken;
};

} // namespace KMatchThree::Core
