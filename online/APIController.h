#pragma once

#include "online/AccountRecords.h"
#include "online/ProtocolRecords.h"
#include "platform/PngImage.h"
#include "platform/RoutineScheduler.h"
#include "utility/Event.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The game's one client of the game server: one operation per endpoint. Each call sends one
// request through a fresh HTTPClientUtility, keeps its own error slot, and reports through the
// caller's callback or the controller's events; nothing is queued or retried. "Task" operations
// return a routine for the caller to run (and wait on); the others start a routine on the global
// scheduler, which the frame loop steps once per frame. The waits of half a second run on the
// engine's scaled time. What the calls learn goes to Account and GlobalData. Main thread.
class APIController {
public:
    using LeaderboardList = std::vector<std::optional<LeaderboardDataModelRaw>>;
    // A leaderboard query that gives its list: empty (none) after a failure.
    struct LeaderboardTask {
        Kovrel::Routine routine;
        std::shared_ptr<std::optional<LeaderboardList>> result;
    };

    static constexpr double AnswerDelaySeconds = 0.5;
    // The game's names on the server: with a no-break space between the words, or in one word.
    inline static const std::string GameNames[] = {"Pindle\u00A0Wood", "Pindlewood"};

    static APIController& Instance();

    // The server's message of a registration.
    inline static Kovrel::Event<std::string> OnRegisterFinished;
    // A registration failed, with the reason (releases the e-mail form's busy overlay).
    inline static Kovrel::Event<std::string> OnRegisterFailed;
    // Success and, on failure, the reason (empty on success).
    inline static Kovrel::Event<bool, std::string> OnLoginFinished;
    inline static Kovrel::Event<bool> OnViewProfileFinished;
    // The downloaded picture, null when there is none.
    inline static Kovrel::Event<std::shared_ptr<Platform::PngImage>> OnGetImageFinished;
    Kovrel::Event<bool> OnViewProfileInitFinished;
    // Declared with the season queries; never raised.
    Kovrel::Event<> OnGetListSeasonFinished;

    // Pushes the season score when a login succeeds while GlobalData::SaveScoreAfterLogin is set.
    // The leaderboard puts its own push here when it starts.
    inline static std::function<void()> PushSeasonScore;

    // Where the operations that start at once run: the global scheduler.
    static Platform::RoutineScheduler& Routines();

    // The full address of a path of the server ("/main/games"); empty while online play is off.
    static std::string Endpoint(const std::string& path);

    Kovrel::Routine GetListGamesTask(std::function<void()> OnDone);
    void ViewGames();
    Kovrel::Routine GetListSeasonTask(std::function<void()> OnDone);
    void GetListSeason();
    void Register(RegisterDataModel data);
    void Login(LoginByEmailModel data);
    Kovrel::Routine LoginTask(LoginByGoogleModel data);
    void Login(LoginByFacebookModel data);
    Kovrel::Routine LoginTask(LoginByFacebookModel data);
    void ViewProfile();
    Kovrel::Routine ViewProfileInitTask();
    void GetImage();
    void PushScore(PushScoreModel data, std::function<void()> Done);
    Kovrel::Routine PushScoreTask(PushScoreModel data, std::function<void(bool)> Done);
    void GetLeaderboard(GetLeaderboardModel data, std::function<void(const LeaderboardList&)> OnFinish);
    LeaderboardTask GetLeaderboardTask(GetLeaderboardModel data);
    void GetMyScore(GetScoreModel data);

private:
    APIController() = default;

    Kovrel::Routine ListGames(std::function<void()> onDone);
    Kovrel::Routine ViewGamesRoutine();
    Kovrel::Routine ListSeasons(std::function<void()> onDone);
    Kovrel::Routine RegisterRoutine(RegisterDataModel data);
    Kovrel::Routine LoginRoutine(std::string path, std::string form, bool wait);
    Kovrel::Routine ProfileQuery(bool atStart);
    Kovrel::Routine ImageRoutine();
    Kovrel::Routine PushScoreRoutine(PushScoreModel data, std::function<void(bool)> done, bool reportFailure);
    Kovrel::Routine LeaderboardRoutine(GetLeaderboardModel data, std::function<void(const LeaderboardList&)> onFinish,
                                       std::shared_ptr<std::optional<LeaderboardList>> result);
    Kovrel::Routine MyScoreRoutine(GetScoreModel data);
};
