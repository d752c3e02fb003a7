#pragma once

#include "board/LevelGameplay.h"
#include "utility/Event.h"

#include <optional>

// The end of a turn: the end checks (goals reached, a goal failed, no move allowed), the external
// tasks, then the wait for the player's move with a hint after a delay, or a shuffle when no move
// is left (a level without a shuffle that gives a move fails). After completion it keeps running
// external tasks every frame until an internal task is queued.
namespace KMatchThree::Core {

class WaitTask final : public LevelGameplay::InternalTask {
public:
    WaitTask() = default;
    ~WaitTask() override;

    // The player's move is awaited (the hint timer of this wait runs while it is).
    bool waitMove = false;
    // A hint is on screen.
    bool hintTriggered = false;

    // Takes the level events and listens to the start of every other task (once per object,
    // which is reused), to take a shown hint away.
    void OnCreate() override;
    Kovrel::Routine Logic() override;
    // The hint timer of the current wait: the gameplay's hint once hintDelay game seconds have
    // passed while the move is still awaited, no hint locker is present and no external task runs.
    Kovrel::Routine ShowHintBase();

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<WaitTask> self);
    static Kovrel::Routine ShowHintOf(std::shared_ptr<WaitTask> self, int wait);
    void OnStartTask(const std::shared_ptr<LevelGameplayTask>& task);

    // Counts the waits for a move, so that a hint timer left from an earlier wait never shows.
    int waitNumber = 0;
    // External tasks are running inside this wait.
    bool runningExternal = false;
    std::optional<Kovrel::EventToken> startTaskToken;
};

} // namespace KMatchThree::Core
