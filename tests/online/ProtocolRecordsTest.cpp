/*
 * Fixes the exact text that the online records are written as and the answers they can be read
 * from. Requests are compared as whole JSON strings, so key order and nulls count as much as the
 * values. Answers are read through the same option object, which either converts a value or
 * rejects the whole text. Dates, form encoding and the request token are tested on their own; the
 * token test alone needs the shared settings and account, and it sets and clears them itself.
 */
#include "online/Account.h"
#include "online/EncryptionExtensions.h"
#include "online/Envelopes.h"
#include "online/HTTPClientUtility.h"
#include "online/OnlineSettings.h"
#include "online/ProtocolRecords.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The JSON is built by a function so that it is made inside the loop, where a failure is reported
// with the name of its case.
struct RequestCase {
    const char* name;
    std::function<Json()> make;
    const char* json;
};

// Without an indent, dump writes no white space, which is the form of the expected texts. Those
// are not in alphabetical order ("token_login" comes before "season_id"), so the Json type must
// keep the order of insertion.
std::string Compact(const Json& json) {
    return json.dump();
}

} // namespace

TEST(ProtocolRecords, EveryRequestWritesItsExactJson) {
    // The season comes before the game here, while the login records take the game first: 7, 3
    // here and 3, 7 there both mean season 7 and game 3. Using different numbers makes a swap show
    // up in the JSON.
    PushScoreModel push("tok", 7, 3, -1);
    push.AddData(ScoreType("score", 1500));
    // The game and season are left unset, and the expected text has both as 0: unset numbers are
    // written, not left out.
    LoginByFacebookModel facebook;
    facebook.Email = "f@x.org";
    facebook.FacebookID = "fb1";
    ViewProfileModel profile;
    profile.Token = "tok";
    profile.GameID = 3;
    profile.SeasonID = 7;
    GetScoreModel score;
    score.Token = "tok";
    score.SeasonID = 7;
    score.GameID = 3;
    score.MapID = -1;
    GetLeaderboardModel board;
    board.MapID = -1;
    ForgetPasswordModel forget;

    // Some of these functions hold references to the records above, so they may only be called
    // while this test's locals are alive.
    const RequestCase cases[] = {
        {"register", [] { return Json(RegisterDataModel("a@b.c", "pw")); },
         R"({"email":"a@b.c","password":"pw"})"},
        {"login by e-mail", [] { return Json(LoginByEmailModel("a@b.c", "pw", 3, 7)); },
         R"({"email":"a@b.c","password":"pw","game_id":3,"season_id":7})"},
        {"login by Google", [] { return Json(LoginByGoogleModel("a@b.c", "g-1", 3, 7)); },
         R"({"email":"a@b.c","google_id":"g-1","game_id":3,"season_id":7})"},
        {"login by Facebook", [&] { return Json(facebook); },
         R"({"email":"f@x.org","facebook_id":"fb1","game_id":0,"season_id":0})"},
        {"empty Google login writes nulls", [] { return Json(LoginByGoogleModel()); },
         R"({"email":null,"google_id":null,"game_id":0,"season_id":0})"},
        {"view profile", [&] { return Json(profile); }, R"({"token_login":"tok","game_id":3,"season_id":7})"},
        {"score push: value is a number", [&] { return Json(push); },
         R"({"token_login":"tok","season_id":7,"game_id":3,"map_id":-1,"type":[{"description":"score","value":1500}]})"},
        {"own score", [&] { return Json(score); }, R"({"token_login":"tok","season_id":7,"game_id":3,"map_id":-1})"},
        {"leaderboard defaults", [&] { return Json(board); },
         R"({"token_login":null,"season_id":0,"game_id":0,"map_id":-1,"type":"score","orderby":"desc"})"},
        {"forgotten password", [&] { return Json(forget); }, R"({"email":null})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compact(c.make()), c.json);
    }
}

TEST(ProtocolRecords, ValueRecordsCompareAndPrintByMembers) {
    GameIDData a{5, "Pindlewood", "2.4.1"};
    GameIDData b{5, "Pindlewood", "2.4.1"};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.ToString(), "GameIDData { GameID = 5, GameName = Pindlewood, Version = 2.4.1 }");
    // A password that is not set prints as nothing, which leaves two spaces before the closing
    // brace.
    EXPECT_EQ(RegisterDataModel("a@b.c", std::nullopt).ToString(), "RegisterDataModel { Email = a@b.c, Password =  }");
    ErrorResponse error{true, "boom"};
    EXPECT_EQ(error.Copy(), error);
    // The extra parentheses are needed because the macro would take the comma inside the braces as
    // a separator between arguments.
    EXPECT_FALSE((ErrorResponse{true, "other"} == error));
}

TEST(ProtocolRecords, AnswersReadLikeTheServersJsonLibraryOrNotAtAll) {
    JsonSerializationOption option;
    // Numbers in texts and texts in numbers are taken; unknown members are ignored.
    auto games = option.Deserialize<GenericResponse<std::vector<GameIDData>>>(
        R"({"status":"success","message":[{"id":"12","name":"Pindlewood","version":"1.0.0","extra":{"x":1}}]})");
    ASSERT_TRUE(games && games->message);
    // The id was sent as the text "12" and arrives as the number 12; the leaderboard below goes
    // the other way, from the number 1500 to the text "1500".
    EXPECT_EQ(games->message->at(0).GameID, 12);
    auto board = option.Deserialize<GenericListResponse<LeaderboardDataModelRaw>>(
        R"({"status":"success","message":[{"id":1,"value":1500,"full_name":"Ann"},null]})");
    ASSERT_TRUE(board && board->message);
    // Entries of this list are reached through a pointer-like value, which is how a null can keep
    // its place at index 1 instead of being dropped.
    EXPECT_EQ(board->message->at(0)->Value, "1500");
    EXPECT_EQ(board->message->at(0)->ID, "1");
    EXPECT_FALSE(board->message->at(1)) << "a null entry stays null";

    auto score = option.Deserialize<GenericResponse<GetScoreResponseModel>>(
        R"({"status":"ok","message":{"id":"s","value":5,"type":[{"description":"score","value":5}],"date":"2024-05-01T12:30:00Z"}})");
    ASSERT_TRUE(score && score->message);
    EXPECT_EQ(JsonFields::DateTimeText(score->message->Date), "2024-05-01T12:30:00Z");

    // Of the wrong shape: unreadable as a whole.
    for (const char* bad : {R"({"status":"ok","message":[{"id":{"no":1}}]})", R"({"status":"ok","message":[{"id":1e99}]})",
                            R"({"status":"ok","message":{"id":1}})", R"([1,2])", "not json",
                            R"({"status":"ok","message":[{"id":4294967296}]})"}) {
        // One bad member spoils the whole answer, so no half-filled record comes back. The id
        // 4294967296 is 2 to the 32nd, too large for 32 bits; it must be refused and not wrap
        // round to 0. An object where a list is expected is refused too.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(option.Deserialize<GenericResponse<std::vector<GameIDData>>>(bad));
    }
    // The server's own record types "game_name" as a number, so a name text makes it unreadable.
    EXPECT_FALSE(option.Deserialize<GenericResponse<GetScoreResponseModel>>(
        R"({"status":"ok","message":{"game_name":"Pindlewood"}})"));
}

TEST(ProtocolRecords, DatesReadAndWriteInIsoForm) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A time with an offset is turned into UTC: 02:30 at +02:00 becomes 00:30Z. A time without a
    // zone stays without one, a bare date gets midnight, and the fraction loses its trailing
    // zeros, so .1250000 becomes .125.
    const Case cases[] = {
        {"2024-05-01T12:30:00", "2024-05-01T12:30:00"},
        {"2024-05-01 12:30:05.1250000Z", "2024-05-01T12:30:05.125Z"},
        {"2024-05-01T02:30:00+02:00", "2024-05-01T00:30:00Z"},
        {"2024-02-29", "2024-02-29T00:00:00"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        auto date = JsonFields::ParseDateTime(c.in);
        ASSERT_TRUE(date);
        EXPECT_EQ(JsonFields::DateTimeText(*date), c.out);
    }
    // 2023 is no leap year, so its 29 February is refused although that of 2024 is accepted above.
    // The month, the hour and an offset cut short to "+2" are checked as well.
    for (const char* bad : {"2023-02-29", "2024-13-01", "yesterday", "2024-05-01T25:00", "2024-05-01T12:30:00+2"})
        EXPECT_FALSE(JsonFields::ParseDateTime(bad)) << bad;
}

TEST(ProtocolRecords, FormFieldPercentEncodesBase64) {
    HTTPClientUtility client;
    // Base64 uses "+", "/" and "=", which have meanings of their own in a form; an unescaped "+"
    // would be read back as a space. They become %2B, %2F and %3D.
    client.CreateFormData("formdata", "ab+/c=");
    EXPECT_EQ(client.EncodedForm(), "formdata=ab%2B%2Fc%3D");
    client.Dispose();
    // Disposing twice must do no harm, and the form data must be gone afterwards.
    client.Dispose();
    EXPECT_TRUE(client.IsDisposed());
    EXPECT_TRUE(client.FormData().empty());
}

TEST(ProtocolRecords, RequestTokenIsTheEncipheredLoginAndOperation) {
    using Nuvra::Core::Security::EncryptedType;
    using Nuvra::Core::Security::EncryptionExtensions;
    // The settings come first because the token is enciphered under their transport phrase, the
    // one used to decipher it below.
    OnlineSettings::Use(OnlineTests::TestSettings("https://games.example.org"));
    Account::Reset();
    EXPECT_EQ(Account::GetToken("viewprofile"), "") << "no login: an empty token_login";
    Account::SetToken("secret-123");
    // The plain text is the login token, an underscore and the operation: "secret-123" and
    // "updatescore" give "secret-123_updatescore".
    std::string token = Account::GetToken("updatescore");
    EXPECT_EQ(EncryptionExtensions::Decrypt<std::string>(token, EncryptedType::String, OnlineTests::TransportPhrase),
              "secret-123_updatescore");
    EXPECT_EQ(token, Account::GetToken("updatescore")) << "the same text under the same phrase";
    // Account and settings are shared by the process, so both are cleared to keep this login out
    // of later tests.
    Account::Reset();
    OnlineSettings::Use(std::nullopt);
}
