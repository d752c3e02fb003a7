#include "meta/LevelRunBinding.h"

#include "board/LevelScriptOrdered.h"
#include "level/ILevelCompleteStar.h"
#include "level/LevelLives.h"
#include "level/LevelRunServices.h"
#include "level/PuzzleSpace.h"
#include "meta/GameBinder.h"
#include "meta/InitialPoint.h"
#include "meta/LevelBackground.h"
#include "meta/Inventory.h"
#include "meta/LevelButton.h"
#include "meta/LevelMap.h"
#include "meta/LevelMapLocation.h"
#include "meta/LevelMapSpace.h"
#include "meta/LevelProgressModule.h"
#include "meta/LifePopups.h"
#include "meta/LifeSystem.h"
#include "meta/LifeSystemData.h"
#include "meta/PlayerData.h"
#include "meta/StoreList.h"
#include "meta/StorePack.h"
#include "platform/RefreshAllUI.h"
#include "platform/TaggedBehaviour.h"

namespace KMatchThree::Meta {

namespace {

// The button of the level on the shown map's live locations; none.
std::shared_ptr<Seasons::LevelButton> MapButtonOf(const Seasons::LevelMap& map, const Core::LevelScriptOrdered& level) {
    for (auto& info : map.locationInfos)
        if (info.location)
            for (auto& button : info.location->buttons)
                if (button && button->IsAlive() && button->level &&
                    (button->level.get() == &level || (level.ID && button->level->ID == level.ID)))
                    return button;
    return nullptr;
}

// The next level of a won one, on the map the player comes back to. The buttons' locks were set
// when their locations were made: a refresh first, or the next level's button would still be
// locked from before the win and ignore the click.
bool OpenOnMap(const std::shared_ptr<Core::LevelScriptOrdered>& level) {
    auto& space = Core::LevelMapSpace::Current();
    auto map = space ? space->Map() : nullptr;
    if (!map)
        return false;
    Platform::RefreshAllUI();
    map->ShowCurrentLevel();
    if (auto button = level ? MapButtonOf(*map, *level) : nullptr)
        button->OnClick();
    return true;
}

} // namespace

void BindLevelRun() {
    using Kovrel::Features::LifeSystem;
    using Lives = Core::LevelLives;

    Lives::Services lives;
    lives.isActive = [] { return LifeSystem::Active() != nullptr; };
    lives.hasLife = [] { return LifeSystem::Active()->HasLife(); };
    lives.isLocked = [] { return LifeSystem::data()->lifeLock; };
    lives.lockLife = [] { LifeSystem::Active()->LockLife(); };
    lives.unlockLife = [] { LifeSystem::Active()->UnlockLife(); };
    lives.burnLife = [] { LifeSystem::Active()->BurnLife(); };
    lives.noLifePopup = [] { return std::make_shared<Kovrel::Features::NoLifePopup>(); };
    lives.loseLifePopup = [](Lives::Action accept) {
        auto popup = std::make_shared<Kovrel::Features::LoseLifePopup>();
        popup->accept = std::move(accept);
        return popup;
    };
    Lives::Install(std::move(lives));

    auto& services = Core::LevelRunServices::Installed();
    services.isSilentMode = [] { return PlayerData::IsSilentMode(); };
    services.isLevelsLoaded = [] { return InitialPoint::IsLevelsLoaded(); };
    services.getBestScore = [](const std::string& world, const std::string& levelID) {
        return PlayerData::levelProgress()->GetWorldPropgress(world, true)->GetBestScore(levelID);
    };
    services.setBestScore = [](const std::string& world, const std::string& levelID, int score) {
        PlayerData::levelProgress()->GetWorldPropgress(world, true)->SetBestScore(levelID, score);
    };
    services.setDirty = [] { PlayerData::SetDirty(); };
    services.placeBackground = [](Core::PuzzleSpace& space, const Core::LevelBackgroundInfo& background) {
        Core::LevelBackground::Place(space, background);
    };
    // Through the inventory's own rules (counts of 0 or less ignored, the sum saturating, the
    // module marked dirty so the coins are saved), then the UI shows the new count.
    services.earnItems = [](const std::string& itemID, int count) {
        if (count <= 0)
            return;
        PlayerData::inventory()->EarnItems(itemID, count);
        Platform::RefreshAllUI();
    };
    services.getItemCount = [](const std::string& itemID) { return PlayerData::inventory()->GetItemCount(itemID); };
    services.spendItems = [](const std::string& itemID, int count) {
        PlayerData::inventory()->SpendItems(itemID, count);
    };
    services.centerStoreOn = [](const std::string& itemID) {
        auto pack = Kovrel::Store::StoreList::FindPackSelling(itemID);
        if (!pack)
            return;
        for (auto& list : Platform::TaggedBehaviour::All<Kovrel::Store::StoreList>())
            if (list->CenterOn(*pack))
                return;
    };

    services.openOnMap = [](const std::shared_ptr<Core::LevelScriptOrdered>& level) { return OpenOnMap(level); };

    // The map: the start-up's debug action opens a map, a level button starts its level through
    // the puzzle space, and the page of the selected level shows the level's stars.
    InitialPoint::showLevelMap = [](const std::string& mapID) { Core::LevelMapShowButton::Show(mapID); };
    Seasons::LevelButton::startLevel = [](const std::shared_ptr<Core::LevelScriptOrdered>& level) {
        Core::PuzzleSpace::TryToStart(level);
    };
    Seasons::LevelButton::resetCompletionStars = [] {
        for (auto& star : Platform::TaggedBehaviour::All<Core::ILevelCompleteStar>())
            star->No();
    };
    Seasons::LevelButton::awardCompletionStars = [](int stars) {
        for (auto& star : Platform::TaggedBehaviour::All<Core::ILevelCompleteStar>())
            if (star->Number() <= stars)
                star->Award();
    };

    // The level's buttons.
    auto& actions = Core::GameBinder::actions;
    actions.nextLevel = [] { Core::PuzzleSpace::NextLevel(); };
    actions.close = [] { Core::PuzzleSpace::Close(); };
    actions.forceClose = [] { Core::PuzzleSpace::ForceClose(); };
    actions.restart = [] { Core::PuzzleSpace::Restart(); };
}

} // namespace KMatchThree::Meta
