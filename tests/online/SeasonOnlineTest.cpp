/*
 * Takes the season score from recorded level results to the leaderboard rows, against a loopback
 * server that gives scripted JSON answers and keeps the requests it receives. A shared fixture
 * swaps in fresh save data and preferences and builds a leaderboard on a row template; the intro
 * tests add an account page and step frames until the intro page hands over. GetAllWorldData
 * gathers levels, SumScore stores their sum, and SaveScore without an argument takes that stored
 * sum, so tests call them in this order. Answers are scripted before the call that needs them, and
 * Settle or RunUntil then steps the frames in which replies arrive.
 */
#include "meta/LevelProgressModule.h"
#include "level/PuzzleSpace.h"
#include "meta/PlayerData.h"
#include "online/AccountPages.h"
#include "online/OnlineTypes.h"
#include "online/AccountController.h"
#include "online/IntroManager.h"
#include "online/LeaderboardSystem.h"
#include "online/PanelGroup.h"
#include "platform/PreferenceStore.h"
#include "platform/SaveContainer.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/UILayout.h"
#include "platform/UIRect.h"
#include "tests/level/LevelFlowFixtures.h"
#include "tests/online/OnlineFixture.h"

#include <stdexcept>

// The season score, the leaderboard and the intro's online start-up against the loopback server.
namespace OnlineTests {
namespace {

using Platform::SceneObject;
using Platform::TextLabel;

// The id 4 returns as game_id in the next two answers, so the game list, the game's details and
// the season list describe one game.
const char* const GamesAnswer = R"({"status":"success","message":[{"id":4,"name":"Pindlewood","version":"1.0.0"}]})";
const char* const ViewGameAnswer = R"({"status":"success","message":{"game_id":4,"category_id":8,"category_name":"Puzzle"}})";
const char* const SeasonsAnswer = R"({"status":"success","message":[{"id":6,"name":"Season - 1","game_id":4}]})";
// The id is a text here, unlike the numeric ids in the lists above, while gender is a number that
// the account page turns into a word.
const char* const ProfileAnswer =
    R"({"status":"success","message":{"id":"7","full_name":"Ann Lee","email":"ann@example.org","username":"ann","gender":2}})";
// The values are texts in no sorted order: 300, 900, 5. Sorting by value on the client would move
// Ann to the top, so the row order shows whether the server's order was kept.
const char* const BoardAnswer = R"({"status":"success","message":[{"id":"1","value":"300","full_name":"Cy"},)"
                                R"({"id":"2","value":"900","full_name":"Ann"},{"id":"3","value":"5","full_name":"Bo"}]})";

class SeasonOnline : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // New stores for each test: without them a score or level recorded by one test would count
        // in the next test's sum.
        Platform::SaveContainer::SetMain(std::make_shared<Platform::SaveContainer>());
        Platform::PreferenceStore::SetMain(std::make_shared<Platform::PreferenceStore>(folder.Path()));
        // The three children have their labels before LeaderboardData joins the row; nothing here
        // assigns labelPos, labelName or labelValue by hand.
        row = SceneObject::Create("Row");
        for (const char* name : {"Pos", "Name", "Value"})
            SceneObject::Create(name, row)->AddComponent<TextLabel>();
        row->AddComponent<LeaderboardData>();
        content = SceneObject::Create("Content");
        scene = SceneObject::Create("Leaderboard");
        leaderboard = std::make_shared<LeaderboardSystem>();
        // Template and content are set before the leaderboard is added to the scene, so its
        // references are there from its first moment as a component.
        leaderboard->rowTemplate = row;
        leaderboard->leaderboardContent = content;
        scene->AddComponent(leaderboard);
    }
    void TearDown() override {
        // A test's OnStep callback refers to that test's local variables, which are gone by now,
        // so it is dropped before anything else runs.
        IntroManager::OnStep = nullptr;
        for (auto& object : {scene, row, content})
            object->Destroy();
        OnlineTest::TearDown();
        // The stores go last, after the objects that may still use them are destroyed and the base
        // fixture is down.
        Platform::PreferenceStore::SetMain(nullptr);
        Platform::SaveContainer::SetMain(nullptr);
    }

    // Scores land in the single world "NightCity", so the season sum a test expects is the sum of
    // what it passes here.
    static void SetBest(const std::string& level, int score) {
        KMatchThree::Meta::PlayerData::levelProgress()->GetWorldPropgress("NightCity", true)->SetBestScore(level, score);
    }
    // The rows shown: position, name and score of each.
    std::vector<std::vector<std::string>> Rows() const {
        // Reads the labels and not the models, so a comparison covers the text the player sees,
        // with the position as a text such as "1".
        std::vector<std::vector<std::string>> rows;
        for (auto& shown : leaderboard->leaderboardData)
            rows.push_back({shown->labelPos->Text(), shown->labelName->Text(), shown->labelValue->Text()});
        return rows;
    }
    // The default of -1 tells a missing score from a stored 0.
    static int StoredScore() { return static_cast<int>(Platform::PreferenceStore::Main().GetInt("Score", -1)); }

    std::shared_ptr<SceneObject> row, content, scene;
    std::shared_ptr<LeaderboardSystem> leaderboard;
};

TEST_F(SeasonOnline, SeasonScoreSumsTheWorldsBestScores) {
    leaderboard->GetAllWorldData();
    // With no levels at all the sum must still be written: a skipped write would read back as -1,
    // not 0.
    leaderboard->SumScore();
    EXPECT_EQ(StoredScore(), 0) << "no progress yet";

    SetBest("1", 1200);
    // A best score of 0 still makes a level entry. It adds nothing to 1200 + 800 = 2000, but is
    // one of the three levels counted below.
    SetBest("2", 0);
    SetBest("3", 800);
    leaderboard->GetAllWorldData();
    leaderboard->SumScore();
    EXPECT_EQ(leaderboard->totalScore, 2000);
    EXPECT_EQ(StoredScore(), 2000);

    // The save data reset during the run: the kept levels have no record to read.
    Platform::SaveContainer::SetMain(std::make_shared<Platform::SaveContainer>());
    // Gathering again from the empty save neither drops nor doubles the three levels found
    // earlier. Their scores now read as 0, and the new sum replaces the stored 2000.
    leaderboard->GetAllWorldData();
    EXPECT_EQ(leaderboard->levelsData.size(), 3u);
    leaderboard->SumScore();
    EXPECT_EQ(StoredScore(), 0);
}

TEST_F(SeasonOnline, SignedInPushesThenShowsTheServersOrder) {
    Account::SetToken("tok-1");
    GlobalData::GameID = 4;
    GlobalData::SeasonID = 6;
    server.Answer("/main/update_score", R"({"status":"success","message":"saved"})");
    server.Answer("/main/get_leaderboard", BoardAnswer);
    // The rows' layout fits its content, so each rebuild shows in its height.
    row->AddComponent<Platform::UIRect>()->SetSize({200, 40});
    // The template row is 40 high, so the fitted height gives the number of rows laid out: 3 x 40
    // = 120 after the server's list, and 40 once a single row is left.
    auto contentRect = content->AddComponent<Platform::UIRect>();
    auto layout = content->AddComponent<Platform::UILayoutGroup>();
    layout->fitContent = true;
    leaderboard->leaderboardLayout = layout;
    SetBest("1", 1200);
    SetBest("2", 800);
    leaderboard->GetAllWorldData();
    leaderboard->SumScore();
    // Called without a score, this pushes the sum stored just before, 1200 + 800 = 2000. The rows
    // come from the reply to the board request and not from the local score.
    leaderboard->SaveScore();
    ASSERT_TRUE(Settle());

    auto pushes = server.RequestsTo("/main/update_score");
    ASSERT_EQ(pushes.size(), 1u);
    auto push = Json::parse(pushes[0].json);
    EXPECT_EQ(push["map_id"], -1);
    EXPECT_EQ(push["season_id"], 6);
    EXPECT_EQ(push["type"][0]["value"], 2000) << "a number, not a text";
    auto query = Json::parse(server.RequestsTo("/main/get_leaderboard").at(0).json);
    EXPECT_EQ(query["map_id"], -1);
    // Positions are counted from 1 along the server's list, so Cy with 300 stays ahead of Ann with
    // 900.
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "Cy", "300"}, {"2", "Ann", "900"}, {"3", "Bo", "5"}}));
    EXPECT_EQ(content->Children().size(), 3u);
    EXPECT_FLOAT_EQ(contentRect->Size().y, 120.0f);

    // A failed push leaves the rows as they are.
    server.Status("/main/update_score", 500);
    // A score passed in is stored locally whatever becomes of the push: 50 replaces 2000 although
    // the server answers 500.
    leaderboard->SaveScore(50);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(StoredScore(), 50);

    // A list cut short by a null entry shows the rows before it.
    auto entry = [](const char* value, const char* name) {
        // The value is a text, as in the server's list, and the optional wrapper lets a null entry
        // stand between two real ones.
        LeaderboardDataModelRaw raw;
        raw.Value = value;
        raw.Fullname = name;
        return std::optional<LeaderboardDataModelRaw>(raw);
    };
    // Spawn is called directly, without a request. The list ends at the gap, so Di is shown and
    // Ed, who comes after it, is not.
    leaderboard->Spawn({entry("1", "Di"), std::nullopt, entry("2", "Ed")});
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "Di", "1"}}));
    EXPECT_EQ(content->Children().size(), 1u) << "the old rows are gone";
    EXPECT_FLOAT_EQ(contentRect->Size().y, 40.0f) << "and the layout is rebuilt for the one left";
}

TEST_F(SeasonOnline, SignedOutShowsOneGuestRowAndSendsNothing) {
    Platform::PreferenceStore::Main().SetInt("Score", 700);
    // Without an argument the stored 700 is taken into myData but no row appears; the call with
    // 900 below both stores the score and shows the guest row.
    leaderboard->SaveScore();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(leaderboard->myData.Score, 700);

    leaderboard->SaveScore(900);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "Guest", "900"}}));
    EXPECT_EQ(StoredScore(), 900);
    // Loading again while signed out must replace the guest row, not add a second one.
    leaderboard->LoadLeaderboards(true);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "Guest", "900"}}));
    // Steps frames first, so that a request started by mistake would have had time to reach the
    // server before the log is checked.
    Settle();
    EXPECT_TRUE(server.Requests().empty());

    auto in = std::make_shared<PanelGroup>(), out = std::make_shared<PanelGroup>();
    leaderboard->authorizedViewport = in;
    leaderboard->unauthorizedViewport = out;
    // Open picks the viewport by the login state. No token was set in this test, so the
    // unauthorized one shows.
    leaderboard->Open();
    EXPECT_FALSE(in->IsShown());
    EXPECT_TRUE(out->IsShown());
}

TEST_F(SeasonOnline, NeverWrittenHighestLevelDoesNotReplaceTheSeasonScore) {
    Platform::PreferenceStore::Main().SetInt("Score", 2000);
    // Signed in on purpose: a signed-out player sends nothing anyway, so the empty request log at
    // the end would prove nothing without a token.
    Account::SetToken("tok-1");
    // The component picks up the stored score when it is added, which is why the preference is
    // written first.
    auto scoring = scene->AddComponent<ScoringSystem>();
    EXPECT_EQ(scoring->score, 2000);
    // One call adds 10, giving 2010 in the component. After the two calls that follow, the stored
    // season score must still be 2000 and not this number.
    scoring->AddSCore();
    EXPECT_EQ(scoring->score, 2010);
    scoring->SaveScore();
    leaderboard->myData.AddScoreData(2000);
    leaderboard->LoadLocalScore();
    Settle();
    EXPECT_EQ(StoredScore(), 2000);
    EXPECT_EQ(leaderboard->myData.Score, 2000);
    EXPECT_TRUE(server.Requests().empty()) << "no push of a level number as the season score";
}

TEST_F(SeasonOnline, LoginWithPendingPushSendsTheSeasonScore) {
    Platform::PreferenceStore::Main().SetInt("Score", 1500);
    server.Answer("/main/login", R"({"status":"success","message":"","token":"tok-1"})");
    server.Answer("/main/view_profile", ProfileAnswer);
    server.Answer("/main/update_score", R"({"status":"success","message":"saved"})");
    server.Answer("/main/get_leaderboard", BoardAnswer);
    // The flag asks the login to push the stored score once it succeeds. It must be cleared
    // afterwards, or a later login would push again.
    GlobalData::SaveScoreAfterLogin = true;
    LoginByEmailModel login;
    login.Email = "ann@example.org";
    login.Password = "secret";
    APIController::Instance().Login(login);
    // Waits for the requests that follow the login too, which is why their answers are scripted
    // above.
    ASSERT_TRUE(Settle());
    auto pushes = server.RequestsTo("/main/update_score");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(Json::parse(pushes[0].json)["type"][0]["value"], 1500);
    EXPECT_FALSE(GlobalData::SaveScoreAfterLogin);
}

TEST_F(SeasonOnline, CompletedLevelPushesSignedInAndPromptsSignedOut) {
    // A whole level through the puzzle space, its completion node reaching the online layer.
    FlowTests::FlowWorld world;
    // Bound before the first run starts, so that the level's end reaches the leaderboard and the
    // pages.
    BindOnlineLevelRun();
    auto pages = scene->AddComponent<PageUIControl>();
    pages->CompleteUnauthorized = SceneObject::Create("Prompt", scene);
    // Hidden to begin with, so finding it active later means that the level's end opened it.
    pages->CompleteUnauthorized->SetActive(false);
    server.Answer("/main/update_score", R"({"status":"success","message":"saved"})");
    server.Answer("/main/get_leaderboard", BoardAnswer);
    SetBest("1", 400);
    auto script = world.MakeScript();

    ASSERT_TRUE(KMatchThree::Core::PuzzleSpace::TryToStart(script));
    // A completed run pays 100 coins, so 100 marks the end of the first run and 200 the end of the
    // second.
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 100; }));
    EXPECT_TRUE(pages->CompleteUnauthorized->ActiveSelf()) << "signed out: the sign-in prompt";
    EXPECT_EQ(StoredScore(), 400) << "the season score is summed when the level ends";
    // The condition never holds, so this simply runs its 60 frames, in which a wrongly sent
    // request would show up.
    RunUntil([] { return false; }, 60);
    EXPECT_TRUE(server.Requests().empty());

    pages->CompleteUnauthorized->SetActive(false);
    Account::SetToken("tok-1");
    ASSERT_TRUE(KMatchThree::Core::PuzzleSpace::TryToStart(script));
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 200; }));
    // Three rows can come from the scripted board alone, since a signed-out player has one guest
    // row at most. Reaching three therefore means the board's reply is in.
    ASSERT_TRUE(RunUntil([&] { return Rows().size() == 3u; }));
    EXPECT_FALSE(pages->CompleteUnauthorized->ActiveSelf());
    auto pushes = server.RequestsTo("/main/update_score");
    // The signed-out run sent nothing, so the single push belongs to the second run.
    ASSERT_EQ(pushes.size(), 1u);
    auto push = Json::parse(pushes[0].json);
    EXPECT_EQ(push["type"][0]["value"], 400);
    EXPECT_EQ(push["map_id"], -1);
}

// --- the intro ---

class Intro : public SeasonOnline {
protected:
    // Scripts a start-up in which each request succeeds. A test that wants one to fail answers
    // that path again afterwards, and the later answer counts.
    void AnswerAll() {
        server.Answer("/main/games", GamesAnswer);
        server.Answer("/main/view_game", ViewGameAnswer);
        server.Answer("/main/seasons", SeasonsAnswer);
        server.Answer("/main/view_profile", ProfileAnswer);
        server.Answer("/main/get_leaderboard", BoardAnswer);
    }
    // Starts the intro scene and steps it until its page hands over; the engine time then.
    std::optional<double> RunIntro() {
        introScene = SceneObject::Create("Intro");
        auto accountObject = SceneObject::Create("Account", introScene);
        account = std::make_shared<AccountController>();
        // Walks over pointers to the three label fields, so that each can be filled in place and
        // the same label added to the scene.
        for (auto* field : {&account->nameField, &account->userNameField, &account->genderField}) {
            *field = std::make_shared<TextLabel>();
            SceneObject::Create("Field", accountObject)->AddComponent(*field);
        }
        accountObject->AddComponent(account);
        auto manager = std::make_shared<IntroManager>();
        // Set before the manager joins the scene, since the start-up fills this account page.
        manager->account = account;
        SceneObject::Create("Manager", introScene)->AddComponent(manager);
        auto page = SceneObject::Create("Page", introScene)->AddComponent<IntroPage>();
        // Stays empty if 2000 frames pass without a hand-over, which the callers' ASSERT_TRUE
        // turns into a failure.
        std::optional<double> handedOver;
        page->OnDone.Add([&] { handedOver = Platform::EngineTime::Current().Time(); });
        RunUntil([&] { return handedOver.has_value(); }, 2000);
        return handedOver;
    }
    void TearDown() override {
        // Still null when a test fails before RunIntro. Otherwise the intro goes first, while the
        // leaderboard and the stores it works with are still there.
        if (introScene)
            introScene->Destroy();
        SeasonOnline::TearDown();
    }

    std::shared_ptr<SceneObject> introScene;
    std::shared_ptr<AccountController> account;
};

TEST_F(Intro, SignedInPlayerSeesProfileAndLeaderboardAfterFourSeconds) {
    AnswerAll();
    // Set, saved, then reset: the token is left on disk but not in memory, as at a new program
    // start, so the intro has to read it back itself.
    Account::SetToken("tok-1");
    Account::SaveToken();
    Account::Reset();
    std::vector<IntroManager::Step> steps;
    IntroManager::OnStep = [&](IntroManager::Step step) { steps.push_back(step); };

    auto handedOver = RunIntro();
    ASSERT_TRUE(handedOver);
    // The small tolerance allows for rounding when many frame times add up to the four seconds.
    EXPECT_GE(*handedOver, IntroPage::MinimumSeconds - 1e-6) << "a fast server still shows the intro for 4 s";
    using S = IntroManager::Step;
    EXPECT_EQ(steps, (std::vector<S>{S::ListGames, S::ListSeasons, S::CheckAccount, S::FillAccountPage,
                                     S::LoadLeaderboard, S::Done}));
    EXPECT_EQ(GlobalData::SeasonID, 6);
    EXPECT_TRUE(Account::LoggedIn);
    EXPECT_EQ(account->nameField->Text(), "Ann Lee");
    EXPECT_EQ(account->genderField->Text(), "Female");
    EXPECT_EQ(Rows().size(), 3u);
    // The requests went out in the start-up's order.
    std::vector<std::string> paths;
    // Repeats in a row count once, so games, games, view_game becomes two entries. A path that
    // came back later would still be listed again and fail the comparison.
    for (auto& request : server.Requests())
        if (paths.empty() || paths.back() != request.path)
            paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/main/games", "/main/view_game", "/main/seasons", "/main/view_profile",
                                               "/main/get_leaderboard"}));
}

TEST_F(Intro, RefusedTokenSignsOut) {
    AnswerAll();
    // Replaces the good profile from AnswerAll. The server does answer, and its refusal is what
    // ends the login, unlike the unreachable server in the next test.
    server.Answer("/main/view_profile", R"({"status":"error","message":"Invalid token"})");
    Account::SetToken("tok-old");
    Account::SaveToken();
    Account::Reset();
    ASSERT_TRUE(RunIntro());
    EXPECT_FALSE(Account::LoggedIn);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "Guest", "0"}}));
}

TEST_F(Intro, UnreachableServerEndsWithTheLoginKept) {
    Account::SetToken("tok-1");
    Account::SaveToken();
    Account::Reset();
    // Nothing is expected to listen on this local port, so requests fail without any answer. The
    // saved token must survive that, in memory and on disk.
    OnlineSettings::Use(TestSettings("http://127.0.0.1:1"));
    ASSERT_TRUE(RunIntro());
    EXPECT_TRUE(Account::LoggedIn) << "no network is no refusal";
    EXPECT_TRUE(std::filesystem::exists(Account::SecretPath()));
}

TEST_F(Intro, ThrowingStepStillEnds) {
    AnswerAll();
    PindlewoodTests::LogCapture log;
    // The hook runs inside the start-up, so throwing from it stands in for a failing account step.
    // The intro must still finish, and the error must reach the log.
    IntroManager::OnStep = [](IntroManager::Step step) {
        if (step == IntroManager::Step::CheckAccount)
            throw std::runtime_error("account files unreadable");
    };
    ASSERT_TRUE(RunIntro());
    EXPECT_TRUE(IntroManager::Instance()->IsDone);
    EXPECT_TRUE(log.Mentions("account files unreadable"));
}

// A log sink that fails once, on the first message holding `part`: the code that logged it throws.
class FailingSink final : public Kovrel::KDebug::ILogger {
public:
    explicit FailingSink(std::string part) : part(std::move(part)) {}
    void OnLogMessage(const Kovrel::KDebug::IMessage& message) override {
        // A message without a head is treated as empty text, which cannot hold the part looked
        // for.
        if (failed || message.head().value_or("").find(part) == std::string::npos)
            return;
        // Set before the throw: the error is itself logged afterwards, and the sink must let that
        // message pass.
        failed = true;
        throw std::runtime_error("the log sink broke");
    }
    std::string part;
    bool failed = false;
};

TEST_F(Intro, ListQueryThatThrowsStillLetsTheStartUpGoOn) {
    AnswerAll();
    // No game of ours in the list: the query logs that, and the log throws out of the task
    // before it calls back.
    server.Answer("/main/games", R"({"status":"success","message":[{"id":9,"name":"Other","version":"1.0.0"}]})");
    PindlewoodTests::LogCapture log;
    auto sink = std::make_shared<FailingSink>("entries of this game");
    Kovrel::KDebug::Log::AddLogger(sink);
    std::vector<IntroManager::Step> steps;
    IntroManager::OnStep = [&](IntroManager::Step step) { steps.push_back(step); };
    auto handedOver = RunIntro();
    // Removed before the first ASSERT, because a failing one returns at once and would leave the
    // sink registered for later tests.
    Kovrel::KDebug::Log::RemoveLogger(sink);
    // Makes sure the sink really threw; otherwise an undisturbed start-up would pass the checks
    // below.
    ASSERT_TRUE(sink->failed);
    ASSERT_TRUE(handedOver) << "the intro waits for a callback that never comes";
    EXPECT_TRUE(log.Mentions("the log sink broke"));
    using S = IntroManager::Step;
    // The same six steps as in a start-up without errors: the broken game query is given up and
    // the season list follows, asked for once.
    EXPECT_EQ(steps, (std::vector<S>{S::ListGames, S::ListSeasons, S::CheckAccount, S::FillAccountPage,
                                     S::LoadLeaderboard, S::Done}));
    EXPECT_EQ(server.RequestsTo("/main/seasons").size(), 1u);
}

} // namespace
} // namespace OnlineTests
