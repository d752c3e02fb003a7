/*
 * Talks to the game's server: game and season look-up, registration, login, profile, scores and
 * leaderboard. Each request is a coroutine that yields until the answer or an error is in, checks
 * it, then updates GlobalData or Account or reports through an event or callback. Methods
 * returning nothing hand the coroutine to the global scheduler; those with Task in their name
 * return it for the caller to run. Order matters: the games answer sets the GameID that the season
 * look-up filters by, and the profile request sends both IDs and the login's token.
 */
#include "online/APIController.h"

#include "online/Account.h"
#include "online/EncryptionExtensions.h"
#include "online/Envelopes.h"
#include "online/GlobalData.h"
#include "online/HTTPClientUtility.h"
#include "online/OnlineSettings.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "utility/KDebug.h"

#include <charconv>

using Nuvra::Core::Security::EncryptionExtensions;

namespace {

// The error slot of one call and the callback that fills it.
struct ErrorSlot {
    ErrorResponse response;
    HTTPClientUtility::ErrorCallback Callback() {
        // The callback keeps a pointer to this slot, so the slot must not move or die before the
        // call ends. As a local of the coroutine it lives on in the coroutine's frame across the
        // yield. A true Status is read everywhere below as a failed call.
        return [this](bool status, const std::string& message) {
            response.Status = status;
            response.Message = message;
        };
    }
    std::string Message() const { return response.Message.value_or(""); }
};

// The "formdata" value of a request record: its compact JSON under the transport pass phrase.
template <class Record> std::string Enciphered(const Record& record) {
    const OnlineSettings* settings = OnlineSettings::Current();
    if (!settings)
        return std::string();
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw on a badly encoded player name or the like.
    std::string json = Json(record).dump(-1, ' ', false, Json::error_handler_t::replace);
    return EncryptionExtensions::EncryptString(json, settings->TransportPassPhrase);
}

Kovrel::WaitForSeconds AnswerDelay() {
    return Kovrel::WaitForSeconds(APIController::AnswerDelaySeconds, Platform::EngineTime::Current().Scaled());
}

// A whole 32-bit number, blanks around it allowed.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped by hand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: " 12 " gives 12, while "12a", an empty text and the too
    // large "3000000000" give none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Cuts the text at each separator, so "1.4.12" at "." gives "1", "4" and "12", and a text without
// the separator comes back as one part. The parts are views into the given text, which must
// outlive them. The separator must not be empty: it would match at 0 each time and the loop would
// not end.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + separator.size());
    }
}

// Only logs; the caller still has to leave or skip its own work after it.
void Unusable(const std::string& what) {
    Kovrel::KDebug::Log::Error("Failed: " + what);
}

// Account writes that fail are logged; the login and its events go on.
template <class Write> void Guarded(Write write) {
    // Only the file write belongs inside: an exception that got out would end the coroutine before
    // its events are raised, and listeners would wait for nothing.
    try {
        write();
    } catch (const std::exception& error) {
        Kovrel::KDebug::Log::Error(std::string("An account file was not saved: ") + error.what());
    }
}

} // namespace

APIController& APIController::Instance() {
    // Made on the first call; the language makes concurrent first calls wait for the one instance.
    static APIController instance;
    return instance;
}

Platform::RoutineScheduler& APIController::Routines() {
    return Platform::GlobalScheduler::Update();
}

std::string APIController::Endpoint(const std::string& path) {
    const OnlineSettings* settings = OnlineSettings::Current();
    return settings ? settings->ServerAddress + path : std::string();
}

// --- game and season ---

Kovrel::Routine APIController::GetListGamesTask(std::function<void()> OnDone) {
    return ListGames(std::move(OnDone));
}

// Finds this game in the server's list and takes over its ID and version. A failed call or an
// unusable list leaves GlobalData as it was.
Kovrel::Routine APIController::ListGames(std::function<void()> onDone) {
    ErrorSlot slot;
    HTTPClientUtility client;
    std::optional<GenericResponse<std::vector<GameIDData>>> answer;
    co_yield client.Get(Endpoint("/main/games"), slot.Callback(), answer);
    if (!slot.response.Status) {
        if (!answer || !answer->message) {
            Unusable("the games list does not read");
        } else {
            // Points into the answer's list, so it is good only while the answer lives. The count
            // matters as much as the pointer: exactly one entry may carry one of the game's two
            // names, and with none the pointer stays null.
            const GameIDData* game = nullptr;
            int found = 0;
            for (auto& entry : *answer->message)
                if (entry.GameName == GameNames[0] || entry.GameName == GameNames[1]) {
                    game = &entry;
                    ++found;
                }
            std::vector<std::optional<std::int32_t>> version;
            // With no single match the text is empty, which splits into one part that is no
            // number. The pointer is therefore not touched unless an entry was found.
            std::string versionText = found == 1 ? game->Version.value_or("") : std::string();
            for (auto part : Split(versionText, "."))
                version.push_back(WholeNumber(part));
            // The count is tested first because the later branches read through the pointer. A
            // version "1.4.12" passes as 1, 4 and 12, "1.4" fails for want of a third number, and
            // parts after the third are ignored.
            if (found != 1)
                Unusable("the games list holds " + std::to_string(found) + " entries of this game");
            else if (version.size() < 3 || !version[0] || !version[1] || !version[2])
                Unusable("the game's version \"" + game->Version.value_or("") + "\" has no three numbers");
            else {
                GlobalData::GameVersionServer.Add(*version[0], *version[1], *version[2]);
                GlobalData::GameID = game->GameID;
                // Started after the ID is stored, because the view request puts GlobalData::GameID
                // in its address. It runs on its own, so the callback below does not wait for the
                // category.
                ViewGames();
            }
        }
    }
    client.Dispose();
    // Called after a failure as well, so a caller that chains its steps goes on; it cannot tell
    // from the call whether the game was found.
    if (onDone)
        onDone();
}

void APIController::ViewGames() {
    Routines().Start(ViewGamesRoutine());
}

Kovrel::Routine APIController::ViewGamesRoutine() {
    ErrorSlot slot;
    HTTPClientUtility client;
    std::optional<GenericResponse<ViewGamesData>> answer;
    co_yield client.Get(Endpoint("/main/view_game?game_id=" + std::to_string(GlobalData::GameID)), slot.Callback(),
                        answer);
    if (slot.response.Status)
        co_return;
    if (!answer || !answer->message) {
        Unusable("the game's view does not read");
        co_return;
    }
    GlobalData::GameCategory = answer->message->CategoryID;
    GlobalData::GameCategoryName = answer->message->CategoryName.value_or("");
}

Kovrel::Routine APIController::GetListSeasonTask(std::function<void()> OnDone) {
    return ListSeasons(std::move(OnDone));
}

void APIController::GetListSeason() {
    Routines().Start(ListSeasons(nullptr));
}

// Needs GlobalData::GameID from the games look-up, since the season is picked by that ID. As
// there, the callback runs whatever the outcome.
Kovrel::Routine APIController::ListSeasons(std::function<void()> onDone) {
    ErrorSlot slot;
    HTTPClientUtility client;
    std::optional<GenericResponse<std::vector<SeasonIDData>>> answer;
    co_yield client.Get(Endpoint("/main/seasons"), slot.Callback(), answer);
    if (!slot.response.Status) {
        if (!answer || !answer->message) {
            Unusable("the seasons list does not read");
        } else {
            const SeasonIDData* season = nullptr;
            int found = 0;
            for (auto& entry : *answer->message)
                if (entry.GameID == GlobalData::GameID) {
                    season = &entry;
                    ++found;
                }
            std::optional<std::int32_t> number;
            std::string name = found == 1 ? season->SeasonName.value_or("") : std::string();
            if (found == 1) {
                // The season's number is the second part of its name: "Autumn - 7" gives 7.
                // "Autumn 7" has no second part and is reported as unusable, and all three season
                // values then stay as they were.
                auto parts = Split(name, " - ");
                if (parts.size() >= 2)
                    number = WholeNumber(parts[1]);
            }
            if (found != 1)
                Unusable("the seasons list holds " + std::to_string(found) + " seasons of this game");
            else if (!number)
                Unusable("the season's name \"" + season->SeasonName.value_or("") + "\" has no number after \" - \"");
            else {
                GlobalData::GameSeason = *number;
                GlobalData::SeasonID = season->SeasonID;
                GlobalData::GameSeasonName = season->SeasonName.value_or("");
            }
        }
    }
    client.Dispose();
    if (onDone)
        onDone();
}

// --- registration and login ---

void APIController::Register(RegisterDataModel data) {
    Routines().Start(RegisterRoutine(std::move(data)));
}

// The record is taken by value: the coroutine runs on after Register has returned, so a reference
// to the caller's record would dangle.
Kovrel::Routine APIController::RegisterRoutine(RegisterDataModel data) {
    ErrorSlot slot;
    HTTPClientUtility client;
    client.CreateFormData("formdata", Enciphered(data));
    std::optional<GenericResponse<std::string>> answer;
    co_yield client.Post(Endpoint("/main/register"), slot.Callback(), answer);
    if (slot.response.Status) {
        OnRegisterFailed.Raise(slot.Message());
        co_return;
    }
    if (!answer) {
        Unusable("the registration's answer does not read");
        OnRegisterFailed.Raise("The server's answer does not read.");
        co_return;
    }
    co_yield AnswerDelay();
    client.Dispose();
    // A missing message still counts as success here and is passed on as empty text; only an
    // answer that does not read at all is a failure.
    OnRegisterFinished.Raise(answer->message.value_or(""));
}

void APIController::Login(LoginByEmailModel data) {
    // The form is built before the coroutine starts, so one login routine serves every kind of
    // login; they differ in path, form and whether they wait.
    Routines().Start(LoginRoutine("/main/login", Enciphered(data), true));
}

Kovrel::Routine APIController::LoginTask(LoginByGoogleModel data) {
    return LoginRoutine("/main/login_google", Enciphered(data), false);
}

void APIController::Login(LoginByFacebookModel data) {
    Routines().Start(LoginRoutine("/main/login_facebook", Enciphered(data), true));
}

Kovrel::Routine APIController::LoginTask(LoginByFacebookModel data) {
    return LoginRoutine("/main/login_facebook", Enciphered(data), false);
}

// The shared course of all logins: post the form, keep the token, push a pending score, start the
// profile query, then report. Each path through it raises OnLoginFinished once; the scheduled
// logins pause before going on, while the Task ones do not.
Kovrel::Routine APIController::LoginRoutine(std::string path, std::string form, bool wait) {
    ErrorSlot slot;
    HTTPClientUtility client;
    client.CreateFormData("formdata", form);
    std::optional<LoginResponse> answer;
    co_yield client.Post(Endpoint(path), slot.Callback(), answer);
    if (slot.response.Status) {
        OnLoginFinished.Raise(false, slot.Message());
        co_return;
    }
    // An answer can read well and still hold no token; it must not pass as a login, as an empty
    // token would then replace the current one.
    if (!answer || !answer->token || answer->token->empty()) {
        Unusable("the login's answer holds no token");
        OnLoginFinished.Raise(false, "The server's answer holds no login.");
        co_return;
    }
    // The token is set in memory before it is saved, so if the file write fails the player is
    // still logged in for this session.
    Account::SetToken(*answer->token);
    Guarded([] { Account::SaveToken(); });
    if (wait)
        co_yield AnswerDelay();
    client.Dispose();
    // The score goes out only now that the new token is in place. The flag is cleared even when no
    // push function is set, so a later login does not push again.
    if (GlobalData::SaveScoreAfterLogin) {
        if (PushSeasonScore)
            PushSeasonScore();
        GlobalData::SaveScoreAfterLogin = false;
    }
    // Only starts the query; success is reported without waiting for the profile. If the query
    // then fails, it raises OnLoginFinished again, this time with false.
    ViewProfile();
    OnLoginFinished.Raise(true, std::string());
}

// --- profile ---

void APIController::ViewProfile() {
    Routines().Start(ProfileQuery(false));
}

Kovrel::Routine APIController::ViewProfileInitTask() {
    return ProfileQuery(true);
}

// One query for two uses. At start it checks the saved login: a refusal clears it, and no failure
// event is raised. Otherwise it follows a login, saves the profile to file and reports a failure
// through OnLoginFinished. Each use has its own success event.
Kovrel::Routine APIController::ProfileQuery(bool atStart) {
    ErrorSlot slot;
    HTTPClientUtility client;
    ViewProfileModel request;
    request.Token = Account::GetToken("viewprofile", false);
    request.GameID = GlobalData::GameID;
    request.SeasonID = GlobalData::SeasonID;
    client.CreateFormData("formdata", Enciphered(request));
    std::optional<GenericResponse<Profile>> answer;
    co_yield client.Post(Endpoint("/main/view_profile"), slot.Callback(), answer);
    // Three cases count as failure: an error from the call, an answer that does not read, and one
    // without a profile. The last two have no error text of their own, so a fixed reason is used.
    bool failed = slot.response.Status || !answer || !answer->message;
    if (failed) {
        std::string reason = slot.response.Status ? slot.Message() : "The server's answer holds no profile.";
        if (!slot.response.Status)
            Unusable("the profile's answer holds no profile");
        if (!atStart)
            OnLoginFinished.Raise(false, reason);
        else if (client.IsRefusal())
            Account::ClearLogin();
        // Anything short of a refusal (no network, a server fault, an unreadable answer) keeps the
        // login: the saved token is still good for the next start.
        co_return;
    }
    Account::SetProfile(*answer->message);
    if (!atStart)
        Guarded([] { Account::SaveProfile(); });
    // The picture is fetched only when the profile names one, and the finished event below is held
    // back until the download is over.
    if (!Account::UserProfile.ProfileURL.value_or("").empty()) {
        std::shared_ptr<Platform::PngImage> picture;
        co_yield client.DownloadImage(*Account::UserProfile.ProfileURL, picture);
        Guarded([&] { Account::SetProfilePicture(picture); });
        if (atStart)
            OnGetImageFinished.Raise(picture);
    }
    client.Dispose();
    if (atStart)
        OnViewProfileInitFinished.Raise(true);
    else
        OnViewProfileFinished.Raise(true);
}

void APIController::GetImage() {
    Routines().Start(ImageRoutine());
}

// Fetches the picture of the profile already held in Account. With no picture address there is no
// request, and an empty picture is stored and raised, so listeners hear back either way and must
// accept null.
Kovrel::Routine APIController::ImageRoutine() {
    std::shared_ptr<Platform::PngImage> picture;
    std::string url = Account::UserProfile.ProfileURL.value_or("");
    if (!url.empty()) {
        HTTPClientUtility client;
        co_yield client.DownloadImage(url, picture);
    }
    Guarded([&] { Account::SetProfilePicture(picture); });
    OnGetImageFinished.Raise(picture);
}

// --- scores and leaderboard ---

void APIController::PushScore(PushScoreModel data, std::function<void()> Done) {
    Routines().Start(PushScoreRoutine(
        std::move(data),
        [done = std::move(Done)](bool) {
            if (done)
                done();
        },
        false));
}

Kovrel::Routine APIController::PushScoreTask(PushScoreModel data, std::function<void(bool)> Done) {
    return PushScoreRoutine(std::move(data), std::move(Done), true);
}

// Posts a score. A caller that asked for failures hears true or false; any other hears only of
// success and must not wait for the callback to end a loading state.
Kovrel::Routine APIController::PushScoreRoutine(PushScoreModel data, std::function<void(bool)> done,
                                                bool reportFailure) {
    ErrorSlot slot;
    HTTPClientUtility client;
    client.CreateFormData("formdata", Enciphered(data));
    std::optional<GenericResponse<std::string>> answer;
    co_yield client.Post(Endpoint("/main/update_score"), slot.Callback(), answer);
    if (slot.response.Status || !answer) {
        if (!slot.response.Status)
            Unusable("the score push's answer does not read");
        if (reportFailure && done)
            done(false);
        co_return;
    }
    co_yield AnswerDelay();
    client.Dispose();
    if (done)
        done(true);
}

void APIController::GetLeaderboard(GetLeaderboardModel data, std::function<void(const LeaderboardList&)> OnFinish) {
    Routines().Start(LeaderboardRoutine(std::move(data), std::move(OnFinish), nullptr));
}

// The routine and the caller share the result slot, and either may let go of it first. Run the
// routine to its end before reading: a slot still empty then means the query failed.
APIController::LeaderboardTask APIController::GetLeaderboardTask(GetLeaderboardModel data) {
    LeaderboardTask task;
    task.result = std::make_shared<std::optional<LeaderboardList>>();
    task.routine = LeaderboardRoutine(std::move(data), nullptr, task.result);
    return task;
}

Kovrel::Routine APIController::LeaderboardRoutine(GetLeaderboardModel data,
                                                  std::function<void(const LeaderboardList&)> onFinish,
                                                  std::shared_ptr<std::optional<LeaderboardList>> result) {
    ErrorSlot slot;
    HTTPClientUtility client;
    client.CreateFormData("formdata", Enciphered(data));
    std::optional<GenericListResponse<LeaderboardDataModelRaw>> answer;
    co_yield client.Post(Endpoint("/main/get_leaderboard"), slot.Callback(), answer);
    // On failure neither way of delivery is used: the callback is not called and the result stays
    // empty.
    if (slot.response.Status || !answer || !answer->message) {
        if (!slot.response.Status)
            Unusable("the leaderboard's answer does not read");
        co_return;
    }
    co_yield AnswerDelay();
    client.Dispose();
    // A result slot takes precedence over the callback, and the list is moved into it, so the
    // answer must not be read afterwards.
    if (result)
        *result = std::move(*answer->message);
    else if (onFinish)
        onFinish(*answer->message);
}

void APIController::GetMyScore(GetScoreModel data) {
    Routines().Start(MyScoreRoutine(std::move(data)));
}

Kovrel::Routine APIController::MyScoreRoutine(GetScoreModel data) {
    ErrorSlot slot;
    HTTPClientUtility client;
    client.CreateFormData("formdata", Enciphered(data));
    std::optional<GenericResponse<GetScoreResponseModel>> answer;
    // The server's endpoint for this query is not settled; it posts where the score push does.
    co_yield client.Post(Endpoint("/main/update_score"), slot.Callback(), answer);
    if (slot.response.Status || !answer)
        co_return;
    co_yield AnswerDelay();
}
