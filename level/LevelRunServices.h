#pragma once

#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <string>

// What the level run asks of the layers above it: the player's save data (the silent mode, best
// scores, the dirty mark, coins and boosters), the store list, the start-up's level catalogue,
// the level map (the backdrop, the world's accent, the map's level buttons), and the online
// services (the season score, sign-in). The meta game and the online layer install their parts at
// start-up; a service left empty does nothing and answers the offline, save-less form: not
// silent, levels loaded, best score 0, no items, no map, not signed in. Main thread only.
namespace KMatchThree::Core {

class LevelScriptOrdered;
class PuzzleSpace;
struct LevelBackgroundInfo;

class LevelRunServices {
public:
    // While on, starting a level does nothing.
    std::function<bool()> isSilentMode;
    // Whether the start-up has loaded the level catalogue.
    std::function<bool()> isLevelsLoaded;
    // The player's best score of a level, the world's record made when missing; a new best score
    // stored as it is; the player data marked dirty.
    std::function<int(const std::string& world, const std::string& levelID)> getBestScore;
    std::function<void(const std::string& world, const std::string& levelID, int score)> setBestScore;
    std::function<void()> setDirty;
    // Gives the player a count of an inventory item ("Coin").
    std::function<void(const std::string& itemID, int count)> earnItems;
    // The player's count of an inventory item (a booster); takes a count away, never below 0.
    std::function<int(const std::string& itemID)> getItemCount;
    std::function<void(const std::string& itemID, int count)> spendItems;
    // Centres the shown store list on the first pack that sells the item; nothing without one.
    std::function<void(const std::string& itemID)> centerStoreOn;
    // Places the level's backdrop in its space.
    std::function<void(PuzzleSpace& space, const LevelBackgroundInfo& background)> placeBackground;
    // The world's level map paints its accent colour.
    std::function<void(const std::string& worldName)> applyMapAccent;
    // When the level map's space is live: moves the map to the current level and clicks the level
    // button of `level`, true; false without a level map space.
    std::function<bool(const std::shared_ptr<LevelScriptOrdered>& level)> openOnMap;
    // Sums the season score from the best scores; whether the account is signed in; pushes the
    // season score; shows the sign-in prompt of a completed level.
    std::function<void()> sumSeasonScore;
    std::function<bool()> isSignedIn;
    std::function<void()> pushSeasonScore;
    std::function<void()> openCompleteUnauthorized;

    static LevelRunServices& Installed();
    // Every service empty again (tests).
    static void Reset() { Installed() = LevelRunServices(); }

    // The answers, with their offline defaults.
    static bool SilentMode();
    static bool LevelsLoaded();
    static int BestScore(const std::string& world, const std::string& levelID);
    static void SetBestScore(const std::string& world, const std::string& levelID, int score);
    static void SetDirty();
    static void EarnItems(const std::string& itemID, int count);
    static int ItemCount(const std::string& itemID);
    static void SpendItems(const std::string& itemID, int count);
    static void CenterStoreOn(const std::string& itemID);
    static void PlaceBackground(PuzzleSpace& space, const LevelBackgroundInfo& background);
    static void ApplyMapAccent(const std::string& worldName);
    static bool OpenOnMap(const std::shared_ptr<LevelScriptOrdered>& level);
    static void SumSeasonScore();
    static bool SignedIn();
    static void PushSeasonScore();
    static void OpenCompleteUnauthorized();
};

} // namespace KMatchThree::Core
