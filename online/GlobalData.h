#pragma once

#include "online/ProtocolRecords.h"

#include <cstdint>
#include <string>

// What the game server reported about this game and its current season, process-wide. The API
// client fills it from the game and season lists; sign-in, scores and the leaderboard send the
// ids back. Main thread.
class GlobalData {
public:
    inline static VersionData GameVersionServer;
    inline static std::int32_t GameID = 0;
    inline static std::int32_t GameCategory = 0;
    inline static std::string GameCategoryName;
    inline static std::int32_t SeasonID = 0;
    // The season's number, taken from its name.
    inline static std::int32_t GameSeason = 0;
    inline static std::string GameSeasonName;
    // Push the season score as soon as a login succeeds.
    inline static bool SaveScoreAfterLogin = false;

    // Back to the values of a new run (tests).
    static void Reset() {
        GameVersionServer = {};
        GameID = GameCategory = SeasonID = GameSeason = 0;
        GameCategoryName.clear();
        GameSeasonName.clear();
        SaveScoreAfterLogin = false;
    }
};
