#pragma once

#include "online/APIController.h"
#include "online/Account.h"
#include "online/GlobalData.h"
#include "online/OnlineSettings.h"
#include "online/WebRequest.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/PersistentData.h"
#include "platform/RoutineScheduler.h"
#include "tests/online/LoopbackServer.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

// The online layer against a loopback server: a fresh data folder, settings of our own (short
// time-out), a clean account, and a frame pump that steps engine time by 1/60 s, the global
// scheduler and the test's own scheduler, waiting for the web worker between frames while a
// request is in flight. Every run is bounded in frames.
namespace OnlineTests {

inline const char* const TransportPhrase = "Tr4nsport@01";
inline const char* const TokenPhrase = "T0kenFile@02";
inline const char* const ProfilePhrase = "Pr0fileFile@3";

inline OnlineSettings TestSettings(const std::string& server, double timeout = 5.0) {
    OnlineSettings settings;
    settings.ServerAddress = server;
    settings.TransportPassPhrase = TransportPhrase;
    settings.TokenFilePassPhrase = TokenPhrase;
    settings.ProfileFilePassPhrase = ProfilePhrase;
    settings.RequestTimeoutSeconds = timeout;
    return settings;
}

inline void ClearOnlineEvents() {
    APIController::OnRegisterFinished.Clear();
    APIController::OnRegisterFailed.Clear();
    APIController::OnLoginFinished.Clear();
    APIController::OnViewProfileFinished.Clear();
    APIController::OnGetImageFinished.Clear();
    APIController::Instance().OnViewProfileInitFinished.Clear();
    APIController::PushSeasonScore = nullptr;
}

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::PersistentData::SetRoot(folder.Path());
        OnlineSettings::Use(TestSettings(server.Address()));
        Account::Reset();
        GlobalData::Reset();
        Platform::EngineTime::Current().Reset();
        ClearOnlineEvents();
    }

    void TearDown() override {
        Platform::GlobalScheduler::Reset();
        routines.StopAll();
        ClearOnlineEvents();
        Account::Reset();
        GlobalData::Reset();
        OnlineSettings::Use(std::nullopt);
        Platform::PersistentData::ResetRoot();
    }

    // One frame of the game.
    void Frame() {
        Platform::EngineTime::Current().Advance(Platform::EngineTime::FixedFrame);
        APIController::Routines().Step();
        routines.Step();
        frames++;
    }

    // Steps frames until `done` holds (false after `maxFrames`).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            if (WebRequest::InFlight() > 0)
                WebRequest::WaitForActivity(std::chrono::seconds(10));
            Frame();
        }
        return done();
    }

    // Runs a task on the test's own scheduler to its end.
    bool RunTask(Kovrel::Routine task, int maxFrames = 300) {
        auto handle = routines.Start(std::move(task));
        return RunUntil([&] { return !routines.IsRunning(handle); }, maxFrames);
    }

    // Steps frames until nothing runs on the global scheduler.
    bool Settle(int maxFrames = 300) {
        return RunUntil([] { return APIController::Routines().Count() == 0; }, maxFrames);
    }

    PindlewoodTests::TempFolder folder;
    LoopbackServer server{TransportPhrase};
    Platform::RoutineScheduler routines;
    int frames = 0;
};

} // namespace OnlineTests
