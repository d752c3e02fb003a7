/*
 * Lets the player pick boosters before a level and puts the picked ones to work. The page routine
 * clones the admitted prototypes, hands the clones to the scroll lists and waits for the continue
 * button; meanwhile clicks toggle the selected flag on those same clones. Afterwards the selected
 * clones are added to the space, and being added is what starts their Logic.
 */
#include "level/LevelBooster.h"

#include "level/BoosterButton.h"
#include "level/LevelBoosterSet.h"
#include "level/PuzzleSpace.h"
#include "platform/ActionButton.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "platform/VirtualScrollList.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void LevelBooster::OnClick() {
    // Unselecting is tested first, so it works without asking whether the booster can be redeemed.
    // Opening the store leaves the booster unselected.
    if (selected)
        selected = false;
    else if (!CanBeRedeemed())
        OpenStore();
    else
        selected = true;
    Platform::RefreshAllUI();
}

void LevelBooster::SetupBody(Platform::SceneObject& body) {
    Booster::SetupBody(body);
    // A body without a BoosterButton gets only the base setup, and each part of the button is
    // optional.
    auto button = body.GetComponent<BoosterButton>();
    if (!button)
        return;
    if (button->title)
        button->title->SetText(titleText.GetText());
    if (button->description)
        button->description->SetText(descriptionText.GetText());
    if (button->selected)
        button->selected->SetActive(selected);
}

std::vector<std::string> LevelBooster::GetLocalizationKeys() const {
    auto keys = Booster::GetLocalizationKeys();
    for (const auto* text : {&titleText, &descriptionText})
        for (auto& key : text->GetLocalizationKeys())
            keys.push_back(key);
    return keys;
}

Kovrel::Routine LevelBooster::ShowLevelBoosters(PuzzleSpace& space) {
    return ShowLevelBoostersOf(std::static_pointer_cast<PuzzleSpace>(space.shared_from_this()));
}

// Holds the space weakly, so a page left open does not keep a closed puzzle space alive.
Kovrel::Routine LevelBooster::ShowLevelBoostersOf(std::weak_ptr<PuzzleSpace> spaceRef) {
    auto& pages = Platform::PageSwitcher::Current();
    auto page = pages.GetPage(PageID);
    if (!page)
        co_return;
    std::vector<std::shared_ptr<LevelBooster>> boosters;
    {
        auto space = spaceRef.lock();
        auto set = space ? space->Context()->GetMember<LevelBoosterSetBase>() : nullptr;
        if (!set)
            co_return;
        // Clones carry the selection, so the prototypes in the storage are not marked by a click
        // and the next level starts from fresh copies.
        for (auto& prototype : LevelContent::storage().GetItems<LevelBooster>())
            if (set->Filter(*prototype))
                boosters.push_back(Kovrel::Serialization::ISerializableExtensions::Clone(prototype));
    }
    if (boosters.empty())
        co_return;

    // The items point to the same objects as boosters, which is why a click in the list shows up
    // in the selected flags read at the end.
    std::vector<std::shared_ptr<Platform::IVirtualScrollItem>> items(boosters.begin(), boosters.end());
    auto lists = Platform::TaggedBehaviour::FindByTag<Platform::VirtualScrollList>(ListTag);
    for (auto& list : lists) {
        list->SetItems(items);
        list->Initialize();
    }
    // Shared with the button actions, which can outlive this routine. The actions are set before
    // the page is shown, so a press during its opening already counts and the wait loop is then
    // skipped.
    auto waiting = std::make_shared<bool>(true);
    for (auto& button : Platform::TaggedBehaviour::FindByTag<Platform::ActionButton>(ContinueTag))
        button->SetAction([waiting] { *waiting = false; });

    {
        auto show = pages.ShowPage(page);
        co_yield std::move(show);
    }
    while (*waiting)
        co_yield Kovrel::NextFrame{};

    // The lists are emptied before the space is checked, so they let go of the clones even when
    // the space has gone.
    for (auto& list : lists)
        list->Clear();
    auto space = spaceRef.lock();
    if (!space)
        co_return;
    for (auto& booster : boosters)
        if (booster->selected)
            space->Add(booster);
}

void LevelBooster::OnAddToSpace(Platform::PlaySpace& space) {
    Booster::OnAddToSpace(space);
    // Stored before Logic is started, so Logic can call puzzleSpace() from its first step. The
    // reference is weak and does not keep the space alive.
    placedSpace = std::static_pointer_cast<Platform::PlaySpace>(space.shared_from_this());
    space.Scheduler().Start(Logic());
}

void LevelBooster::Serialize(Kovrel::Serialization::Writer& writer) const {
    Booster::Serialize(writer);
    writer.Write("titleText", titleText);
    writer.Write("descriptionText", descriptionText);
}

void LevelBooster::Deserialize(Kovrel::Serialization::Reader& reader) {
    Booster::Deserialize(reader);
    reader.Read("titleText", titleText);
    reader.Read("descriptionText", descriptionText);
}

} // namespace KMatchThree::Core
