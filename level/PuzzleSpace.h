#pragma once

#include "platform/PlaySpace.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>

// The space of one played level. It holds everything of the level: the level script's graph, the
// script pipeline with the score, the level's script extensions (its move limit), the field-area
// controller, the backdrop and the field the build node makes. Made by Start (the framework lists
// it and calls Complete, which runs the launch), destroyed when the player leaves, restarts or
// goes on, or by the next Start: at most one lives. The field uses its clock, its context (where
// the level script and the level's event hub are found), its root, its item-added event and its
// touch lookup.
//
// The level flows (restart, close, forced close, next level) run on the global scheduler because
// they destroy the space they start from; the launch runs on the space's own.
namespace KMatchThree::Core {

class LevelScriptBase;
class LevelScriptOrdered;

class PuzzleSpace : public Platform::PlaySpace {
public:
    // Pages the flows show.
    inline static const char* const LoadingPage = "Loading";
    inline static const char* const FieldPage = "Field";
    inline static const char* const MapPage = "Map";

    PuzzleSpace() : Platform::PlaySpace("PuzzleSpace") {}

    // The script the launch takes; cleared when it does.
    std::shared_ptr<LevelScriptBase> nextScript;
    // The life locked after a failed try is the next try's: a retry plays on it, and leaving
    // the level gives it back.
    bool retryLifeLocked = false;

    // Starts the level when the player may play it: nothing in silent mode; with an active life
    // system, without a life the no-life popup shows and nothing starts, else a life is locked.
    // Whether a level started.
    static bool TryToStart(std::shared_ptr<LevelScriptBase> script);
    // Destroys every live puzzle space, then makes a new one that launches the script.
    static std::shared_ptr<PuzzleSpace> Start(std::shared_ptr<LevelScriptBase> script);
    // The live puzzle space; none.
    static std::shared_ptr<PuzzleSpace> Current();
    // Adds a clone of each of the script's extensions (its move limit, its booster set), with the
    // script's design applied, in stored order; one without a prototype is logged and left out.
    void PlaceScriptExtensions(const LevelScriptBase& script);

    // Runs the launch on the space's scheduler.
    void Complete() override;

    // Each starts its flow on the global scheduler.
    static void Restart();
    static void Close();
    static void ForceClose();
    static void NextLevel();
    // The flows themselves.
    static Kovrel::Routine Restarting();
    static Kovrel::Routine Closing();
    static Kovrel::Routine ForceClosing();
    static Kovrel::Routine NextLevelLogic();

    // Asks the player before a locked life is lost (the lose-life popup on "Popup", whose accept
    // burns it) and answers whether the caller may go on: true at once without a life system or
    // without a lock, else whether the lock is gone once the popup has closed.
    static Kovrel::Routine LoseLifeWarrning(std::function<void(bool)> passCallback);

    // The next ordered level of the live level's world; none.
    static std::shared_ptr<LevelScriptOrdered> GetNextLevel();
    static bool HasNextLevel() { return GetNextLevel() != nullptr; }

private:
    static Kovrel::Routine Launch(std::weak_ptr<PuzzleSpace> space);
    // The space preparation of the launch: pipeline, script extensions, accent.
    void OnLaunch(LevelScriptBase& script);
    static Kovrel::Routine ShowAttention(std::weak_ptr<PuzzleSpace> space);
    static Kovrel::Routine Leaving(bool warn);
    // Pages "Field" then "Loading", each waited for, then the live space destroyed.
    static Kovrel::Routine TakeDown();
};

} // namespace KMatchThree::Core
