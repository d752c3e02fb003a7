/*
 * Runs the intro's start-up as nested routines on the global update scheduler. IntroManager::Awake
 * starts IE_Start, which runs Steps inside Awaited, so an error ends the sequence and IsDone is
 * still set. Steps yields to one server task at a time and uses continueNext as a gate that the
 * list queries' callbacks open. IntroPage runs a routine of its own that polls IsDone. The
 * routines keep weak pointers between frames, so a waiting routine does not keep its object alive.
 */
#include "online/IntroManager.h"

#include "online/APIController.h"
#include "online/Account.h"
#include "online/AccountController.h"
#include "online/LeaderboardSystem.h"
#include "online/SingleInstance.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/SoundPlayer.h"
#include "utility/KDebug.h"

namespace {

// Sets the flag when it goes, whichever way the routine holding it ends.
struct DoneOnExit {
    std::weak_ptr<IntroManager> weak;
    ~DoneOnExit() {
        if (auto manager = weak.lock())
            manager->IsDone = true;
    }
};

// Runs a list query's completion callback once: by the task itself, or after it when the task
// ended without calling it (it threw, or was cut short).
struct CallbackOnExit {
    std::shared_ptr<bool> called = std::make_shared<bool>(false);
    std::function<void()> callback;
    // Captures the flag and the callback by value, not this: a task that calls the wrapper after
    // the guard has gone finds the flag set and returns.
    std::function<void()> Wrapped() const {
        return [called = called, callback = callback] {
            if (*called)
                return;
            *called = true;
            callback();
        };
    }
    ~CallbackOnExit() {
        if (!*called) {
            *called = true;
            callback();
        }
    }
};

void Announce(IntroManager::Step step) {
    if (IntroManager::OnStep)
        IntroManager::OnStep(step);
}

// Runs a server task to its end; an error of the task is logged and counts as its end.
Kovrel::Routine Awaited(Kovrel::Routine task) {
    try {
        co_yield task;
    } catch (...) {
        Kovrel::KDebug::Log::CurrentException();
    }
}

// Counts on the scaled engine clock, so these pauses follow the engine's time scale.
Kovrel::WaitForSeconds Pause(double seconds) {
    return Kovrel::WaitForSeconds(seconds, Platform::EngineTime::Current().Scaled());
}

} // namespace

std::shared_ptr<IntroManager> IntroManager::Instance() { return SingleInstance<IntroManager>::Get(); }

void IntroManager::Awake() {
    // A later instance leaves here with an empty routine handle, which OnDestroy still passes to
    // Stop.
    if (!SingleInstance<IntroManager>::Claim(*this))
        return;
    std::weak_ptr<IntroManager> weak = Instance();
    auto start = IE_Start(weak);
    routine = Platform::GlobalScheduler::Update().Start(std::move(start));
}

void IntroManager::OnDestroy() {
    // Stopped before the claim is released, so no step runs on for an instance that has given up
    // its place.
    Platform::GlobalScheduler::Update().Stop(routine);
    SingleInstance<IntroManager>::Release(*this);
}

void IntroManager::PlayAudio() {
    if (audioPlayed)
        return;
    // Set even when there is no player, so a player assigned later does not make a second call
    // sound.
    audioPlayed = true;
    if (audioSrc)
        audioSrc->Play(audioSound);
}

Kovrel::Routine IntroManager::IE_Start(std::weak_ptr<IntroManager> weak) {
    // Declared before steps and so destroyed after it: IsDone turns true once the sequence's own
    // frame is gone.
    DoneOnExit done{weak};
    auto steps = Awaited(Steps(weak));
    co_yield steps;
}

Kovrel::Routine IntroManager::Steps(std::weak_ptr<IntroManager> weak) {
    auto setContinue = [weak] {
        if (auto manager = weak.lock())
            manager->continueNext = true;
    };
    auto continueSet = [weak] {
        auto manager = weak.lock();
        // A vanished manager counts as "continue", otherwise the wait would never end.
        return !manager || manager->continueNext;
    };

    Announce(Step::ListGames);
    {
        // The inner block matters: the guard must go before the wait below. If the task ends
        // without its callback, the guard's destructor opens the gate; in the same scope as the
        // wait it would come too late.
        CallbackOnExit callback{.callback = setContinue};
        auto games = Awaited(APIController::Instance().GetListGamesTask(callback.Wrapped()));
        co_yield games;
    }
    {
        Kovrel::WaitUntil waitContinue(continueSet);
        co_yield waitContinue;
    }
    {
        auto pause = Pause(ListPauseSeconds);
        co_yield pause;
    }

    Announce(Step::ListSeasons);
    // The first query left the gate open. It is closed before the second task starts, or the next
    // wait would pass at once.
    if (auto manager = weak.lock())
        manager->continueNext = false;
    {
        CallbackOnExit callback{.callback = setContinue};
        auto seasons = Awaited(APIController::Instance().GetListSeasonTask(callback.Wrapped()));
        co_yield seasons;
    }
    {
        Kovrel::WaitUntil waitContinue(continueSet);
        co_yield waitContinue;
    }

    Announce(Step::CheckAccount);
    Account::LoadToken();
    Account::LoadProfile();
    {
        // Runs without a saved token too: the server refuses it, which signs out.
        auto check = Awaited(APIController::Instance().ViewProfileInitTask());
        co_yield check;
    }

    Announce(Step::FillAccountPage);
    if (auto manager = weak.lock(); manager && manager->account) {
        manager->account->Set();
        manager->account->SetProfilePicture();
    }
    Announce(Step::LoadLeaderboard);
    // Without a leaderboard in the scene the work is skipped, though the step has been announced.
    if (auto leaderboard = LeaderboardSystem::Instance()) {
        leaderboard->GetAllWorldData();
        leaderboard->SumScore();
        leaderboard->LoadLeaderboards(true);
    }
    auto pause = Pause(FinalPauseSeconds);
    co_yield pause;
    // Not reached when a step throws or the routine is stopped. IsDone is the sign that covers
    // those endings as well.
    Announce(Step::Done);
}

void IntroPage::Awake() {
    std::weak_ptr<IntroPage> weak = std::static_pointer_cast<IntroPage>(shared_from_this());
    auto wait = IE_Wait(weak);
    routine = Platform::GlobalScheduler::Update().Start(std::move(wait));
}

void IntroPage::OnDestroy() { Platform::GlobalScheduler::Update().Stop(routine); }

Kovrel::Routine IntroPage::IE_Wait(std::weak_ptr<IntroPage> weak) {
    {
        // The minimum runs first, then the poll: a start-up done after 2.5 seconds still waits for
        // the fourth, one that takes 6 ends the intro at about 6.
        auto pause = Pause(MinimumSeconds);
        co_yield pause;
    }
    auto managerDone = [weak] {
        auto page = weak.lock();
        if (!page)
            return true;
        // Looked up again on each poll until found, so the page may wake before the manager has
        // claimed its place.
        if (!page->manager)
            page->manager = IntroManager::Instance();
        return page->manager && page->manager->IsDone;
    };
    {
        Kovrel::WaitUntil waitDone(managerDone);
        co_yield waitDone;
    }
    // The locked pointer keeps the page alive while its handlers run, even if one of them drops
    // the page.
    if (auto page = weak.lock())
        page->OnDone.Raise();
}
