/*
 * Forwards each request of the level run to a callback in one shared set, and answers with a fixed
 * default when that callback is empty. The test before each call is needed because calling an
 * empty std::function throws. The forwarding functions keep no state of their own, so a value
 * written through one is seen by another only if the installed callbacks store it.
 */
#include "level/LevelRunServices.h"

namespace KMatchThree::Core {

// The set is made on the first call and handed out by reference, so separate layers can each
// assign their own callbacks without touching the others.
LevelRunServices& LevelRunServices::Installed() {
    static LevelRunServices services;
    return services;
}

bool LevelRunServices::SilentMode() {
    auto& hook = Installed().isSilentMode;
    return hook && hook();
}

bool LevelRunServices::LevelsLoaded() {
    auto& hook = Installed().isLevelsLoaded;
    // The default is the reverse of SilentMode's: an empty callback means loaded, so a missing
    // catalogue check does not hold anything up.
    return !hook || hook();
}

int LevelRunServices::BestScore(const std::string& world, const std::string& levelID) {
    auto& hook = Installed().getBestScore;
    // With no callback this stays 0, even after SetBestScore was called with 500.
    return hook ? hook(world, levelID) : 0;
}

void LevelRunServices::SetBestScore(const std::string& world, const std::string& levelID, int score) {
    if (auto& hook = Installed().setBestScore)
        hook(world, levelID, score);
}

void LevelRunServices::SetDirty() {
    if (auto& hook = Installed().setDirty)
        hook();
}

void LevelRunServices::EarnItems(const std::string& itemID, int count) {
    if (auto& hook = Installed().earnItems)
        hook(itemID, count);
}

int LevelRunServices::ItemCount(const std::string& itemID) {
    auto& hook = Installed().getItemCount;
    return hook ? hook(itemID) : 0;
}

void LevelRunServices::SpendItems(const std::string& itemID, int count) {
    if (auto& hook = Installed().spendItems)
        hook(itemID, count);
}

void LevelRunServices::CenterStoreOn(const std::string& itemID) {
    if (auto& hook = Installed().centerStoreOn)
        hook(itemID);
}

void LevelRunServices::PlaceBackground(PuzzleSpace& space, const LevelBackgroundInfo& background) {
    if (auto& hook = Installed().placeBackground)
        hook(space, background);
}

void LevelRunServices::ApplyMapAccent(const std::string& worldName) {
    if (auto& hook = Installed().applyMapAccent)
        hook(worldName);
}

bool LevelRunServices::OpenOnMap(const std::shared_ptr<LevelScriptOrdered>& level) {
    auto& hook = Installed().openOnMap;
    // False covers both an empty callback and one that found no map to open.
    return hook && hook(level);
}

void LevelRunServices::SumSeasonScore() {
    if (auto& hook = Installed().sumSeasonScore)
        hook();
}

bool LevelRunServices::SignedIn() {
    auto& hook = Installed().isSignedIn;
    return hook && hook();
}

void LevelRunServices::PushSeasonScore() {
    if (auto& hook = Installed().pushSeasonScore)
        hook();
}

void LevelRunServices::OpenCompleteUnauthorized() {
    if (auto& hook = Installed().openCompleteUnauthorized)
        hook();
}

} // namespace KMatchThree::Core
