/*
 * Tests sign-in stubs that stay uninitialised after a start, and an analytics sink that keeps its
 * events in a file. Integrations go through the shared Install and StartAll. Tests that depend on
 * timing then move the game by hand, advancing the engine clock and stepping the global scheduler
 * frame by frame. File writes are counted by a hook in AtomicFile, so a test can tell one write
 * from two even when the file looks the same. The data root, clock, scheduler, overlay and
 * integration list are all shared by the process, so the fixture sets up what it needs and clears
 * up after each test.
 */
#include "online/DebugAnalyticsIntegration.h"
#include "online/ServiceStubs.h"
#include "platform/AnalyticsEvent.h"
#include "platform/AtomicFile.h"
#include "platform/CatalogText.h"
#include "platform/DebugOverlay.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/PersistentData.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Kovrel::Analytics::DebugAnalyticsIntegration;
using Platform::EngineTime;

TEST(ServiceStubs, NeverStartAndFailTheirSignIn) {
    auto facebook = std::make_shared<Kovrel::Services::FacebookIntegration>();
    auto playfab = std::make_shared<Kovrel::Services::PlayfabIntegration>();
    auto apple = std::make_shared<Kovrel::Services::SignInWithAppleIntegration>();
    // The list type is spelled out because the three pointers have different types, and a bare
    // braced list could not settle on one.
    for (auto integration : std::initializer_list<std::shared_ptr<Platform::ServiceIntegration>>{facebook, playfab, apple})
        integration->active = true;
    Platform::ServiceIntegration::Install({facebook, playfab, apple});
    Platform::ServiceIntegration::StartAll();
    EXPECT_FALSE(facebook->IsInitialized());
    EXPECT_FALSE(playfab->IsInitialized());
    // The active flag was set above, yet the lookup gives null: being marked active is not enough
    // when the start did not take.
    EXPECT_EQ(Platform::ServiceIntegration::GetActive<Kovrel::Services::FacebookIntegration>(), nullptr);
    Platform::ServiceIntegration::Uninstall();

    int failed = 0, succeeded = 0;
    facebook->SignIn([&](const std::string&) { succeeded++; }, [&] { failed++; });
    // The failure callback may be null. The counters are read without stepping a frame, so the
    // first call must report its failure before SignIn returns, and this one must add nothing:
    // failed stays at 1.
    facebook->SignIn([&](const std::string&) { succeeded++; }, nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(playfab->IsLoggedIn());
    EXPECT_FALSE(Kovrel::Services::SignInWithAppleIntegration::IsSupportedPlatform());
}

TEST(ServiceStubs, LoginModulesKeepTheirKeys) {
    Kovrel::Services::AuthData auth;
    EXPECT_EQ(auth.username, "Player");
    EXPECT_EQ(auth.tokenExpires.kind, Kovrel::DateTimeKind::Local);
    auth.token = "t";
    auth.playfabID = "p1";
    Kovrel::Services::AuthData read;
    Kovrel::Serialization::Serializator::FromTextData(read, Kovrel::Serialization::Serializator::ToTextData(auth));
    EXPECT_EQ(read.token, "t");
    EXPECT_EQ(read.playfabID, "p1");
    EXPECT_EQ(read.tokenExpires, auth.tokenExpires);

    Kovrel::Services::AuthApple apple;
    apple.code = "c";
    apple.userID = "u";
    auto text = Kovrel::Serialization::Serializator::ToTextData(apple);
    // The order of the keys is checked as well as their presence. A missing key gives npos, the
    // largest value, so a lost "code" or "token" fails a comparison below; only "userID", the
    // last, needs its own check. The token was not set, but its key must still be written.
    auto code = text.find("\"code\""), token = text.find("\"token\""), user = text.find("\"userID\"");
    ASSERT_NE(user, std::string::npos);
    EXPECT_LT(code, token);
    EXPECT_LT(token, user);
}

class DebugAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::PersistentData::SetRoot(folder.Path());
        EngineTime::Current().Reset();
        DebugAnalyticsIntegration::SetInEditor(true);
        // Only the rename step of the sink's own file counts, so a finished write adds one and the
        // earlier steps of the same write add nothing.
        Platform::AtomicFile::SetStepHook([this](Platform::AtomicFile::Step step, const std::filesystem::path& path) {
            if (step == Platform::AtomicFile::Step::Renamed && path.filename() == "DebugAnalytics.ks")
                writes++;
        });
    }
    // The hook goes first because it captures this fixture. The temporary folder is a member and
    // outlives this method, so the data root is switched back while the folder still exists.
    void TearDown() override {
        Platform::AtomicFile::SetStepHook(nullptr);
        Platform::ServiceIntegration::Uninstall();
        Platform::GlobalScheduler::Reset();
        Platform::DebugOverlay::Clear();
        DebugAnalyticsIntegration::SetInEditor(false);
        Platform::PersistentData::ResetRoot();
    }

    std::shared_ptr<DebugAnalyticsIntegration> Start() {
        auto sink = std::make_shared<DebugAnalyticsIntegration>();
        sink->active = true;
        Platform::ServiceIntegration::Install({sink});
        Platform::ServiceIntegration::StartAll();
        return sink;
    }
    // The clock moves before the scheduler steps, so routines see the time of the new frame. Sixty
    // frames make one second.
    void Frames(int count) {
        for (int i = 0; i < count; i++) {
            EngineTime::Current().Advance(EngineTime::FixedFrame);
            Platform::GlobalScheduler::Update().Step();
        }
    }
    std::filesystem::path File() const { return folder.Path() / "DebugAnalytics.ks"; }

    PindlewoodTests::TempFolder folder;
    int writes = 0;
};

TEST_F(DebugAnalytics, WritesAtOnceThenAtMostOncePerSecond) {
    auto sink = Start();
    Platform::AnalyticsEvent::Send("Level_Start");
    Frames(1);
    EXPECT_EQ(writes, 1) << "the first change is written at once";
    Platform::AnalyticsEvent::Send("StorePack_Redeem", {{"storeItemID", "pack_small"}});
    Frames(30);
    Platform::AnalyticsEvent::Send("IAP_Purchase");
    Frames(20);
    EXPECT_EQ(writes, 1) << "events within the second wait";
    Frames(15);
    EXPECT_EQ(writes, 2) << "and go out together in one write";
    Frames(120);
    EXPECT_EQ(writes, 2) << "nothing changed, nothing written";

    // A later run reads them back, with the time of the write in each map.
    auto read = std::make_shared<DebugAnalyticsIntegration>();
    // This sink starts with a list of its own, so the three events found below can only have come
    // from the file.
    read->active = true;
    Platform::ServiceIntegration::Install({read});
    Platform::ServiceIntegration::StartAll();
    ASSERT_EQ(read->events.events.size(), 3u);
    const auto& redeem = *read->events.events[1];
    EXPECT_EQ(redeem.name, "StorePack_Redeem");
    EXPECT_EQ(redeem["storeItemID"], "pack_small");
    std::string time;
    EXPECT_TRUE(redeem.TryGet("time", time));
    EXPECT_FALSE(time.empty());
}

TEST_F(DebugAnalytics, ShippedGameRecordsOnlyInDevelopment) {
    Platform::CatalogText::ResetRoot();
    // The order of the passes matters: the first expects no file, and the second leaves one in the
    // same folder. Swapped, the check on the file would fail.
    for (bool development : {false, true}) {
        SCOPED_TRACE(development);
        DebugAnalyticsIntegration::SetInEditor(development);
        // The storage is reloaded after the flag changes and the sink is fetched anew, so the
        // single event expected in the second pass is not mixed with anything from the first.
        Platform::ServiceIntegration::storage().Reload();
        auto sink = Platform::ServiceIntegration::storage().GetItem<DebugAnalyticsIntegration>();
        ASSERT_TRUE(sink) << "the shipped integrations hold the debug sink";
        Platform::ServiceIntegration::Install({sink});
        Platform::ServiceIntegration::StartAll();
        Platform::AnalyticsEvent::Send("Level_Start");
        Frames(1);
        EXPECT_EQ(sink->events.events.size(), development ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(File()), development);
    }
    // The storage outlives this test and its sink now holds an event, so it is loaded afresh for
    // whoever comes next.
    Platform::ServiceIntegration::storage().Reload();
}

TEST_F(DebugAnalytics, ClearWritesAnEmptyList) {
    auto sink = Start();
    sink->Event("One");
    Frames(1);
    ASSERT_TRUE(Platform::DebugOverlay::Invoke("Debug Analytics", "Clear"));
    // The event's write came in the first frame, so the cleared list has to wait out the rest of
    // that second; 70 frames are enough for it.
    Frames(70);
    EXPECT_EQ(writes, 2);
    DebugAnalyticsIntegration::AOEvents read;
    // The stale entry makes the check mean something: a read that did nothing would leave it
    // there, while an empty list in the file must remove it.
    read.events.push_back(std::make_shared<DebugAnalyticsIntegration::AOEvent>("stale"));
    std::ifstream in(File());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    Kovrel::Serialization::Serializator::FromTextData(read, text);
    EXPECT_TRUE(read.events.empty());
}

TEST_F(DebugAnalytics, ShippedGameIgnoresEventsAndTouchesNoFile) {
    DebugAnalyticsIntegration::SetInEditor(false);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // sink starts. It bypasses AtomicFile and is not counted as a write. An empty list after the
    // start then shows that the file was not read.
    std::ofstream(File()) << "{ \"events\": [ { \"type\": \"AOEvent\", \"name\": \"old\" } ] }";
    auto sink = Start();
    EXPECT_FALSE(sink->IsUsable());
    EXPECT_TRUE(sink->events.events.empty());
    Platform::AnalyticsEvent::Send("Level_Start");
    Frames(5);
    EXPECT_TRUE(sink->events.events.empty());
    EXPECT_EQ(writes, 0);
}

TEST_F(DebugAnalytics, WriteFailureIsLoggedOnceAndPlayGoesOn) {
    auto sink = Start();
    // This comes after the start, so the sink comes up normally and meets the obstacle only when
    // it writes.
    std::filesystem::create_directory(File()); // a folder in the file's place
    PindlewoodTests::LogCapture log;
    sink->Event("One");
    Frames(70);
    sink->Event("Two");
    // Another 70 frames take the sink past its one-second wait with a new change in hand, so a
    // second attempt or a second message would show up here.
    Frames(70);
    int stops = 0;
    // Each match adds 1, so other log lines are allowed and only this message is limited to one.
    // The events themselves must still be kept in memory.
    for (auto& text : log.Texts())
        stops += text.find("Debug analytics stops writing") != std::string::npos;
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(sink->events.events.size(), 2u);
}

} // namespace
