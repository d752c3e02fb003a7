/*
 * Checks the order in which a launch runs its hooks, steps and routines, how it gets past failing
 * steps, and how access gates and debug items behave. The launch tests hand launch.Run() to a
 * RoutineScheduler: Start runs it to its first pause and a Step resumes it for one frame, while a
 * log vector records who ran when. The gates and the overlay are static state, so the last test
 * resets both before using them.
 */
#include "platform/DebugOverlay.h"
#include "platform/FirstAccessGate.h"
#include "platform/LaunchOrder.h"
#include "platform/RoutineScheduler.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Platform;
using PindlewoodTests::LogCapture;

class RecordingHook final : public StartupHook {
public:
    RecordingHook(std::string name, std::vector<std::string>& log, int preFrames)
        : name(std::move(name)), log(log), preFrames(preFrames) {}

    void BeforeSceneLoaded() override { log.push_back(name + ".before"); }
    Kovrel::Routine PreLoad() override {
        // With preFrames 0 the loop does not pause, so the hook logs in the same frame in which it
        // is entered; with 1 it logs a frame later.
        for (int i = 0; i < preFrames; ++i)
            co_yield Kovrel::NextFrame{};
        log.push_back(name + ".pre");
    }
    Kovrel::Routine PostLoad() override {
        log.push_back(name + ".post");
        co_return;
    }

private:
    std::string name;
    std::vector<std::string>& log;
    int preFrames;
};

// Steps ascend by order and keep their registration order among equals; routines are waited for
// frame by frame; hooks run around the steps in the order they were added.
TEST(LaunchSequenceTest, StepsRunInOrderBetweenTheHooksAndRoutinesAreAwaited) {
    std::vector<std::string> log;
    LaunchSequence launch;
    // The inner lambda copies name, because the argument is gone by the time the step runs; log
    // outlives the launch and is held by reference.
    auto step = [&log](const std::string& name) { return [&log, name] { log.push_back(name); }; };
    launch.Add({1000}, "late", step("late"));
    launch.Add({-899}, "player", step("player"));
    // The captured reference lives in the lambda object, not in the coroutine's own state, so the
    // lambda has to stay alive until the routine has ended.
    launch.AddRoutine({-899}, "slow", [&log]() -> Kovrel::Routine {
        log.push_back("slow.begin");
        co_yield Kovrel::NextFrame{};
        co_yield Kovrel::NextFrame{};
        log.push_back("slow.end");
    });
    launch.Add({-899}, "after-slow", step("after-slow"));
    launch.Add({-1000}, "labels", step("labels"));
    launch.AddHook(std::make_shared<RecordingHook>("A", log, 1));
    launch.AddHook(std::make_shared<RecordingHook>("B", log, 0));
    EXPECT_EQ(launch.StepNames(), (std::vector<std::string>{"labels", "player", "slow", "after-slow", "late"}));

    RoutineScheduler scheduler;
    scheduler.Start(launch.Run());
    EXPECT_TRUE(launch.IsRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"A.before", "B.before"}));
    // This one frame ends A's wait, runs B's PreLoad and the steps labels and player, and stops at
    // the first pause of slow; steps without waits cost no frame of their own.
    scheduler.Step();
    EXPECT_EQ(log.back(), "slow.begin");
    scheduler.Step();
    EXPECT_EQ(log.back(), "slow.begin");
    EXPECT_FALSE(launch.StepsEnded());
    // The third frame takes slow past its second pause, and the rest of the launch, PostLoad
    // included, follows without a pause.
    scheduler.Step();
    EXPECT_FALSE(launch.IsRunning());
    EXPECT_TRUE(launch.StepsEnded());
    EXPECT_EQ(log, (std::vector<std::string>{"A.before", "B.before", "A.pre", "B.pre", "labels", "player", "slow.begin",
                                             "slow.end", "after-slow", "late", "A.post", "B.post"}));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST(LaunchSequenceTest, AFailingStepIsLoggedAndTheLaunchGoesOn) {
    std::vector<std::string> log;
    LaunchSequence launch;
    launch.Add({0}, "throws", [] { throw std::runtime_error("broken step"); });
    launch.AddRoutine({1}, "fails later", []() -> Kovrel::Routine {
        co_yield Kovrel::NextFrame{};
        throw std::runtime_error("broken routine");
    });
    launch.Add({2}, "last", [&log] { log.push_back("last"); });
    int unloads = 0;
    launch.onUnload.Add([&unloads] { ++unloads; });
    // Start already runs into the first failure, so the capture has to exist before it.
    LogCapture capture;
    RoutineScheduler scheduler;
    scheduler.Start(launch.Run());
    scheduler.Step();
    EXPECT_EQ(log, std::vector<std::string>{"last"});
    EXPECT_TRUE(capture.Mentions("the step throws failed"));
    EXPECT_TRUE(capture.Mentions("the step fails later failed"));
    EXPECT_TRUE(capture.Mentions("broken routine"));
    launch.Unload();
    EXPECT_EQ(unloads, 1);
}

TEST(LaunchSequenceTest, GatesPassOncePerRunAndDebugItemsKeepTheirPlace) {
    FirstAccessGate::Reset();
    EXPECT_TRUE(FirstAccessGate::Pass("PlayerData"));
    EXPECT_FALSE(FirstAccessGate::Pass("PlayerData"));
    EXPECT_TRUE(FirstAccessGate::Pass("StoreItem"));
    FirstAccessGate::Reset();
    EXPECT_TRUE(FirstAccessGate::Pass("PlayerData"));

    DebugOverlay::Clear();
    int first = 0, second = 0;
    DebugOverlay::AddAction("Levels", "Unlock", [&first] { ++first; });
    DebugOverlay::SetEntry("Lives", "Life Count", "3/5");
    DebugOverlay::AddAction("Levels", "Open", [] {});
    // Same group and name as the first action: the new callback takes over while the place in the
    // list stays, so Invoke raises second and leaves first at 0.
    DebugOverlay::AddAction("Levels", "Unlock", [&second] { ++second; });
    ASSERT_EQ(DebugOverlay::Groups().size(), 2u);
    EXPECT_EQ(DebugOverlay::Groups()[0].items[0].name, "Unlock");
    EXPECT_TRUE(DebugOverlay::Invoke("Levels", "Unlock"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(DebugOverlay::Invoke("Lives", "Life Count"));
    EXPECT_EQ(DebugOverlay::Find("Lives", "Life Count")->text, "3/5");
    // The stored action refers to a local counter, so it has to go before the test returns.
    DebugOverlay::Clear();
}

} // namespace
