#pragma once

#include "platform/Component.h"
#include "platform/RoutineScheduler.h"
#include "utility/Event.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class SoundPlayer;
}
class AccountController;

// The online start-up of the intro scene: asks the game server for the current game and season,
// restores the saved account and checks it with the server, fills the account page, sums the
// season score and loads the leaderboard, then sets IsDone. Every way out of the sequence (a
// step that throws, a task that ends without its callback, the routine stopped) still ends it,
// so the intro never waits for ever. The first instance is IntroManager::Instance; a later one
// stays inert. The sequence runs on the global scheduler from the moment the object is live.
// Main thread only.
class IntroManager final : public Platform::ComponentOf<IntroManager> {
public:
    static constexpr double ListPauseSeconds = 0.2;
    static constexpr double FinalPauseSeconds = 1.0;

    static std::shared_ptr<IntroManager> Instance();

    // The start-up's steps, announced as each begins (tools and tests follow the start-up here).
    enum class Step { ListGames, ListSeasons, CheckAccount, FillAccountPage, LoadLeaderboard, Done };
    inline static std::function<void(Step)> OnStep;

    bool continueNext = false;
    bool IsDone = false;
    bool audioPlayed = false;
    // Scene values: the account page to fill, the intro sound.
    std::shared_ptr<AccountController> account;
    std::shared_ptr<Platform::SoundPlayer> audioSrc;
    std::string audioSound;

    // Plays the intro sound once.
    void PlayAudio();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Kovrel::Routine IE_Start(std::weak_ptr<IntroManager> weak);
    static Kovrel::Routine Steps(std::weak_ptr<IntroManager> weak);

    Platform::RoutineHandle routine;
};

// Keeps the intro on screen for at least four seconds and until the start-up is done, then
// raises OnDone (the scene hands over to the game there).
class IntroPage final : public Platform::ComponentOf<IntroPage> {
public:
    static constexpr double MinimumSeconds = 4.0;

    // The start-up waited for; IntroManager::Instance when not set.
    std::shared_ptr<IntroManager> manager;
    Kovrel::Event<> OnDone;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Kovrel::Routine IE_Wait(std::weak_ptr<IntroPage> weak);

    Platform::RoutineHandle routine;
};
