/*
 * Drives the online controller's queries against a local test server and checks what they leave
 * behind in events, in files and in the shared statics Account and GlobalData. A test first sets
 * the answer for a path, then starts a call and lets frames pass with RunTask, RunUntil or Settle
 * before it reads any result. The server also records its requests, so a test can check what was
 * sent as well as what came back. Since the controller, its events and the account state are
 * static, handlers that capture locals must not be raised once those locals are gone.
 */
#include "online/APIController.h"
#include "online/EncryptionExtensions.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

using OnlineTests::OnlineTest;

namespace {

// The name matters: "Terrorbyte" contains the letters "error", so a search for that word in the
// whole answer would take this good record for a failure. The id and active fields are strings
// while gender is a number, so the reader has to accept both forms.
const char* const profileAnswer =
    R"({"status":"success","message":{"id":"7","full_name":"Terrorbyte","email":"t@example.org","username":"tb",)"
    R"("image":"","active":"1","created_at":"2024-01-02T03:04:05","gender":1,"is_verified_email":1}})";

class Controller : public OnlineTest {
protected:
    // This is the one shared instance, not a fresh controller for each test, so state set through
    // it outlives a test unless something resets it.
    APIController& api = APIController::Instance();

    // Tokens travel enciphered, so a request can't be compared with plain text directly. This
    // opens one with the transport phrase, which lets a test see the token and the purpose joined
    // to it, such as "tok-1_viewprofile".
    std::string Deciphered(const std::string& token) {
        using namespace Nuvra::Core::Security;
        return EncryptionExtensions::Decrypt<std::string>(token, EncryptedType::String, OnlineTests::TransportPhrase);
    }

    // Signs in with a saved token, as a restart would find it.
    void SavedLogin() {
        // Each Set call comes before its Save, because the Save calls take no argument and write
        // what Account holds in memory. The profile is the "message" part of the answer, without
        // the envelope around it.
        Account::SetToken("tok-1");
        Account::SaveToken();
        Account::SetProfile(Json::parse(profileAnswer)["message"].get<Profile>());
        Account::SaveProfile();
    }
};

// Records each finished login in order. The handler holds a pointer to this object and nothing
// here unsubscribes it, so the object must outlive every raise or the event must be cleared first.
struct LoginEvents {
    std::vector<std::pair<bool, std::string>> raised;
    LoginEvents() {
        APIController::OnLoginFinished += [this](bool ok, std::string message) { raised.emplace_back(ok, message); };
    }
};

} // namespace

TEST_F(Controller, GamePickMatchesTheExactNamesAndReadsTheVersion) {
    // One list of games and the pick expected from it. An id of 0 with version 0.0.0 means that no
    // game was picked.
    struct Case {
        const char* name;
        const char* games;
        int id;
        int major, minor, revision;
    };
    const Case cases[] = {
        {"no-break space", R"([{"id":9,"name":"Pindle Wood","version":"1.0.0"},{"id":4,"name":"Pindle\u00a0Wood","version":"2.4.1"}])", 4, 2, 4, 1},
        {"one word", R"([{"id":5,"name":"Pindlewood","version":"3.0.12.9"}])", 5, 3, 0, 12},
        {"ordinary space only", R"([{"id":9,"name":"Pindle Wood","version":"1.0.0"}])", 0, 0, 0, 0},
        {"two matches", R"([{"id":4,"name":"Pindlewood","version":"1.0.0"},{"id":5,"name":"Pindlewood","version":"1.0.0"}])", 0, 0, 0, 0},
        {"version without three numbers", R"([{"id":4,"name":"Pindlewood","version":"1.x.0"}])", 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a case that expects zeros would still see the id and version picked
        // by the case before it.
        GlobalData::Reset();
        server.Answer("/main/games", std::string(R"({"status":"success","message":)") + c.games + "}");
        // The view answer is set for every case, so a category of 8 or 0 tells whether the view
        // was asked for, not whether the server could answer it.
        server.Answer("/main/view_game", R"({"status":"success","message":{"game_id":4,"category_id":8,"category_name":"Puzzle"}})");
        bool done = false;
        // The callback has to run in all five cases, also when nothing was picked, so a caller
        // waiting on it is not left hanging.
        ASSERT_TRUE(RunTask(api.GetListGamesTask([&] { done = true; })));
        EXPECT_TRUE(done);
        EXPECT_EQ(GlobalData::GameID, c.id);
        EXPECT_EQ(GlobalData::GameVersionServer.Major, c.major);
        EXPECT_EQ(GlobalData::GameVersionServer.Minor, c.minor);
        EXPECT_EQ(GlobalData::GameVersionServer.Revision, c.revision);
        // The category comes from a second query, so what is still running is allowed to finish
        // before it is read.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(GlobalData::GameCategory, c.id ? 8 : 0) << "the game view follows a match";
    }
    auto views = server.RequestsTo("/main/view_game");
    // Requests add up over the whole loop. Two of the five cases find a game, which makes two
    // views, and the first asks for id 4.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].query, "game_id=4");
}

TEST_F(Controller, SeasonPickTakesTheOneSeasonOfTheGame) {
    // The season is chosen by this id: the entry for game 2 is skipped although it comes first,
    // and the entry for game 4 gives season id 6 and, from "Season - 3", the number 3.
    GlobalData::GameID = 4;
    server.Answer("/main/seasons", R"({"status":"success","message":[{"id":1,"name":"Winter - 9","game_id":2},)"
                                   R"({"id":6,"name":"Season - 3","game_id":4,"game_name":"Pindlewood"}]})");
    bool done = false;
    ASSERT_TRUE(RunTask(api.GetListSeasonTask([&] { done = true; })));
    EXPECT_TRUE(done);
    EXPECT_EQ(GlobalData::SeasonID, 6);
    EXPECT_EQ(GlobalData::GameSeason, 3);
    EXPECT_EQ(GlobalData::GameSeasonName, "Season - 3");

    // A name without a number keeps what was known; a failed query still calls back.
    server.Answer("/main/seasons", R"({"status":"success","message":[{"id":8,"name":"Season-4","game_id":4}]})");
    // "Season-4" has no spaces around its hyphen and yields no number. Its id 8 is then not taken
    // either, so the season id stays 6 and never gets out of step with the number.
    done = false;
    ASSERT_TRUE(RunTask(api.GetListSeasonTask([&] { done = true; })));
    EXPECT_TRUE(done);
    EXPECT_EQ(GlobalData::SeasonID, 6);
    server.Status("/main/seasons", 500);
    done = false;
    ASSERT_TRUE(RunTask(api.GetListSeasonTask([&] { done = true; })));
    EXPECT_TRUE(done);
}

TEST_F(Controller, LoginStoresTheTokenBeforeTheProfileQuery) {
    GlobalData::GameID = 4;
    GlobalData::SeasonID = 6;
    server.Answer("/main/login", R"({"status":"success","message":"","token":"tok-1"})");
    bool tokenSavedFirst = false;
    // The handler below fills in the response body itself, so the answer is enciphered beforehand.
    std::string profileBody = server.Encipher(profileAnswer);
    server.On("/main/view_profile", [&](const auto&, httplib::Response& r) {
        // The file is looked for at the moment the profile request arrives. A check after the
        // login could not tell whether the token was saved before or after that request.
        tokenSavedFirst = std::filesystem::exists(Account::SecretPath());
        r.set_content(profileBody, "text/plain");
    });
    int pushes = 0;
    APIController::PushSeasonScore = [&] { ++pushes; };
    // A score waiting for the login is pushed once, and the flag is then cleared so that a later
    // login does not push it again.
    GlobalData::SaveScoreAfterLogin = true;
    LoginEvents events;
    bool profileDone = false;
    APIController::OnViewProfileFinished += [&](bool ok) { profileDone = ok; };

    api.Login(LoginByEmailModel("t@example.org", "pw", 4, 6));
    // The profile event ends the wait, as it comes after the login event. Its handler stores the
    // outcome itself, so a failed profile query would not satisfy the condition.
    ASSERT_TRUE(RunUntil([&] { return profileDone; }));
    ASSERT_EQ(events.raised.size(), 1u);
    EXPECT_TRUE(events.raised[0].first);
    EXPECT_TRUE(Account::LoggedIn);
    EXPECT_TRUE(tokenSavedFirst);
    EXPECT_EQ(pushes, 1);
    EXPECT_FALSE(GlobalData::SaveScoreAfterLogin);
    EXPECT_EQ(Account::UserProfile.FullName, "Terrorbyte") << "\"error\" inside a record passes";
    EXPECT_TRUE(std::filesystem::exists(Account::ProfilePath()));

    auto login = server.RequestsTo("/main/login");
    ASSERT_EQ(login.size(), 1u);
    // The whole text is compared, so the order of the fields is checked along with their values.
    EXPECT_EQ(login[0].json, R"({"email":"t@example.org","password":"pw","game_id":4,"season_id":6})");
    auto profile = server.RequestsTo("/main/view_profile");
    ASSERT_EQ(profile.size(), 1u);
    auto request = Json::parse(profile[0].json);
    EXPECT_EQ(Deciphered(request["token_login"]), "tok-1_viewprofile");
    EXPECT_EQ(request["game_id"], 4);
}

TEST_F(Controller, LoginWithoutAUsableTokenFails) {
    // An empty token, a null one, a missing one and a plain refusal must all end alike: one event
    // carrying false, no login and no token file. The first three say "success", so the status
    // alone does not make a login.
    for (const char* answer : {R"({"status":"success","message":"","token":""})",
                               R"({"status":"success","message":"","token":null})", R"({"status":"success"})",
                               R"({"status":"error","message":"Wrong password"})"}) {
        SCOPED_TRACE(answer);
        server.Answer("/main/login_google", answer);
        LoginEvents events;
        ASSERT_TRUE(RunTask(api.LoginTask(LoginByGoogleModel("t@example.org", "g-1", 4, 6))));
        ASSERT_EQ(events.raised.size(), 1u);
        EXPECT_FALSE(events.raised[0].first);
        EXPECT_FALSE(Account::LoggedIn);
        EXPECT_FALSE(std::filesystem::exists(Account::SecretPath()));
        // The handler points into the events object of this pass, which is about to go out of
        // scope. Clearing also keeps the next answer from being recorded twice.
        APIController::OnLoginFinished.Clear();
    }
    EXPECT_TRUE(server.RequestsTo("/main/view_profile").empty());
}

TEST_F(Controller, RegistrationReportsSuccessAfterTheWaitAndFailureAtOnce) {
    std::vector<std::string> finished, failed;
    APIController::OnRegisterFinished += [&](std::string m) { finished.push_back(m); };
    APIController::OnRegisterFailed += [&](std::string m) { failed.push_back(m); };

    server.Answer("/main/register", R"({"status":"success","message":"Check your mail"})");
    api.Register(RegisterDataModel("n@example.org", "pw"));
    // The count starts once the request is under way. The answer itself may take frames too, so
    // the check below sets a lower bound and not an exact number.
    int start = frames;
    ASSERT_TRUE(RunUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<std::string>{"Check your mail"});
    // Half a second of scaled time: 30 frames at 1/60 s.
    EXPECT_GE(frames - start, 30);

    server.Answer("/main/register", R"({"status":"error","message":"Taken"})");
    api.Register(RegisterDataModel("n@example.org", "pw"));
    ASSERT_TRUE(Settle());
    // The failure carries the server's message, and the count of one below shows that the refused
    // attempt raised no second success.
    EXPECT_EQ(failed, std::vector<std::string>{"Taken"});
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(Controller, ProfileCheckAtStartClearsTheLoginOnlyOnARefusal) {
    // signedIn is the state expected after the check. A server that can't be reached, breaks down
    // or sends something unusable says nothing about the token, so the login stays. An error
    // envelope, 401 or 403 refuses the token and ends it.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool signedIn;
    };
    const Case cases[] = {
        {"unreachable", [&] { OnlineSettings::Use(OnlineTests::TestSettings("http://127.0.0.1:9")); }, true},
        {"server fault", [&] { server.Status("/main/view_profile", 500); }, true},
        {"undecipherable", [&] { server.Status("/main/view_profile", 200, "garbage"); }, true},
        {"null record", [&] { server.Answer("/main/view_profile", R"({"status":"success","message":null})"); }, true},
        {"refused by an envelope",
         [&] { server.Answer("/main/view_profile", R"({"status":"error","message":"Invalid token"})"); }, false},
        {"unauthorized", [&] { server.Status("/main/view_profile", 401); }, false},
        {"forbidden", [&] { server.Status("/main/view_profile", 403); }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "unreachable" case points the settings elsewhere, so the server's address is put
        // back before each case.
        OnlineSettings::Use(OnlineTests::TestSettings(server.Address()));
        Account::Reset();
        SavedLogin();
        // The files are written, memory is wiped, and the load calls then rebuild the state from
        // disk. Without this reset the login could come from memory and the files would go
        // untested.
        Account::Reset();
        Account::LoadToken();
        Account::LoadProfile();
        ASSERT_TRUE(Account::LoggedIn);
        c.arrange();
        bool finished = false;
        // The handler ignores its argument, so the check below means that the event was not raised
        // at all, in the cases that keep the login as well as in the refusals. It is removed again
        // because it refers to a local of this pass.
        auto token = api.OnViewProfileInitFinished.Add([&](bool) { finished = true; });
        ASSERT_TRUE(RunTask(api.ViewProfileInitTask()));
        api.OnViewProfileInitFinished.Remove(token);
        EXPECT_FALSE(finished);
        EXPECT_EQ(Account::LoggedIn, c.signedIn);
        // Memory and disk must agree: either the login and both files stay, or all of them go.
        EXPECT_EQ(std::filesystem::exists(Account::SecretPath()), c.signedIn);
        EXPECT_EQ(std::filesystem::exists(Account::ProfilePath()), c.signedIn);
    }
}

TEST_F(Controller, ProfileCheckAtStartFillsTheProfileAndPicture) {
    SavedLogin();
    Platform::PngImage picture;
    picture.width = picture.height = 1;
    // One pixel takes four bytes, with the last as its opacity. The picture is encoded here and
    // compared after the download, so the round trip through PNG must not change a byte.
    picture.pixels = {1, 2, 3, 255};
    auto png = *picture.Encode();
    std::string bytes(png.begin(), png.end());
    server.On("/img/error.png", [&](const auto&, httplib::Response& r) { r.set_content(bytes, "image/png"); });
    Json answer = Json::parse(profileAnswer);
    // "error" in the picture's address is no error answer.
    answer["message"]["image"] = server.Address() + "/img/error.png";
    answer["message"]["full_name"] = "Ann";
    server.Answer("/main/view_profile", answer.dump());
    std::shared_ptr<Platform::PngImage> shown;
    APIController::OnGetImageFinished += [&](std::shared_ptr<Platform::PngImage> p) { shown = p; };
    bool finished = false;
    api.OnViewProfileInitFinished += [&](bool ok) { finished = ok; };

    ASSERT_TRUE(RunTask(api.ViewProfileInitTask()));
    EXPECT_TRUE(finished);
    EXPECT_EQ(Account::UserProfile.FullName, "Ann");
    // Nothing is settled after the task, so the picture must have been fetched, decoded and
    // announced by the time the task ends.
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, picture);
    EXPECT_TRUE(std::filesystem::exists(Account::ProfilePicturePath()));
}

TEST_F(Controller, FailedSavesKeepTheLoginAndItsEvents) {
    server.Answer("/main/login", R"({"status":"success","message":"","token":"tok-1"})");
    server.Answer("/main/view_profile", profileAnswer);
    std::ofstream(folder / "blocked") << "a file where the data folder should be";
    // The new root lies beneath a plain file, so its folder can't be created and every save fails.
    // The login must hold in memory all the same, with both events raised and the failure noted in
    // the log.
    Platform::PersistentData::SetRoot(folder / "blocked" / "data");
    LoginEvents events;
    bool profileDone = false;
    APIController::OnViewProfileFinished += [&](bool ok) { profileDone = ok; };
    PindlewoodTests::LogCapture log;
    api.Login(LoginByEmailModel("t@example.org", "pw", 0, 0));
    ASSERT_TRUE(RunUntil([&] { return profileDone; }));
    ASSERT_EQ(events.raised.size(), 1u);
    EXPECT_TRUE(events.raised[0].first);
    EXPECT_TRUE(Account::LoggedIn);
    EXPECT_TRUE(log.Mentions("not saved"));
    EXPECT_FALSE(log.Mentions("tok-1")) << "tokens are never logged";
}

TEST_F(Controller, ScoresAndLeaderboard) {
    Account::SetToken("tok-1");
    GlobalData::GameID = 4;
    GlobalData::SeasonID = 6;
    server.Answer("/main/update_score", R"({"status":"success","message":"saved"})");
    server.Answer("/main/get_leaderboard", R"({"status":"success","message":[{"id":"1","value":"900","full_name":"Ann"},)"
                                           R"({"id":"2","value":"800","full_name":"Terrorbyte"}]})");
    PushScoreModel push(Account::GetToken("updatescore"), GlobalData::SeasonID, GlobalData::GameID, -1);
    push.AddData(ScoreType("score", 2000));
    bool pushed = false;
    api.PushScore(push, [&] { pushed = true; });
    // An optional tells a callback that never ran from one that was given an empty list.
    std::optional<APIController::LeaderboardList> rows;
    GetLeaderboardModel query;
    query.Token = Account::GetToken("getleaderboard");
    api.GetLeaderboard(query, [&](const APIController::LeaderboardList& list) { rows = list; });
    // Both calls only start their work, and this lets the two of them finish before either result
    // is read.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(pushed);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1]->Fullname, "Terrorbyte");
    auto sent = Json::parse(server.RequestsTo("/main/update_score").at(0).json);
    EXPECT_EQ(sent["type"][0]["value"], 2000);
    EXPECT_EQ(Deciphered(sent["token_login"]), "tok-1_updatescore");

    // The task forms report failure.
    server.Status("/main/update_score", 500);
    // An empty optional is not equal to false, so the check fails if the callback is never called.
    std::optional<bool> outcome;
    ASSERT_TRUE(RunTask(api.PushScoreTask(push, [&](bool ok) { outcome = ok; })));
    EXPECT_EQ(outcome, false);
    server.Status("/main/get_leaderboard", 500);
    auto task = api.GetLeaderboardTask(query);
    // The routine is moved away to be run, while the result stays with the caller and is read once
    // the routine has ended.
    ASSERT_TRUE(RunTask(std::move(task.routine)));
    EXPECT_FALSE(*task.result);
}
