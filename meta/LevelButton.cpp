/*
 * Shows one level on the season map and turns a tap on it into the page from which the level
 * starts. The map decides the state and calls Lock, UnlockFast or UnlockCurrent; the button keeps
 * the locked flag and lets its body and clip player show the rest. A tap runs as a routine on the
 * space's scheduler, because it has to wait for the page. The static hooks at the top are the
 * points where starting a level and showing the completion stars can be replaced.
 */
#include "meta/LevelButton.h"

#include "board/LevelScriptOrdered.h"
#include "level/ILevelCompleteStar.h"
#include "level/PuzzleSpace.h"
#include "meta/LevelProgressModule.h"
#include "meta/PlayerData.h"
#include "platform/ActionButton.h"
#include "platform/ClipPlayer.h"
#include "platform/LabelTemplate.h"
#include "platform/PageSwitcher.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/TaggedBehaviour.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Seasons {

std::function<void(const std::shared_ptr<Core::LevelScriptOrdered>&)> LevelButton::startLevel =
    [](const std::shared_ptr<Core::LevelScriptOrdered>& level) { Core::PuzzleSpace::TryToStart(level); };

std::function<void()> LevelButton::resetCompletionStars = [] {
    for (auto& star : Platform::TaggedBehaviour::All<Core::ILevelCompleteStar>())
        star->No();
};

std::function<void(int)> LevelButton::awardCompletionStars = [](int stars) {
    for (auto& star : Platform::TaggedBehaviour::All<Core::ILevelCompleteStar>())
        if (star->Number() <= stars)
            star->Award();
};

void LevelButtonBody::Awake() {
    if (auto owner = Owner())
        labels = owner->GetComponentsInChildren<Platform::LabelTemplate>(true);
}

void LevelButtonBody::SetText(const std::string& text) {
    for (auto& label : labels)
        label->SetValue("number", text);
}

void LevelButtonBody::SetStars(int count) {
    count = std::clamp(count, 0, 3);
    auto owner = Owner();
    if (!owner)
        return;
    // A count of 2 shows indexes 0 and 1 and hides index 2. A path that finds no object is
    // skipped, and the others keep their index.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (auto star = owner->Find(stars[i]))
            star->SetActive(static_cast<int>(i) < count);
}

void LevelButtonBody::Serialize(Kovrel::Serialization::Writer& writer) const {
    EntityBody::Serialize(writer);
    writer.Write("stars", stars);
}

void LevelButtonBody::Deserialize(Kovrel::Serialization::Reader& reader) {
    EntityBody::Deserialize(reader);
    // Without the entry the present star paths stay, rather than being replaced by an empty list.
    if (reader.FindEntry("stars"))
        stars = reader.ReadCollection<std::string>("stars").ToList();
}

std::shared_ptr<Platform::EntityBody> LevelButton::CreateBodyComponent() const {
    return std::make_shared<LevelButtonBody>();
}

std::shared_ptr<Platform::ClipPlayer> LevelButton::Animator() const {
    auto object = BodyObject();
    return object ? object->GetComponentInChildren<Platform::ClipPlayer>(true) : nullptr;
}

void LevelButton::OnAddToSpace(Platform::PlaySpace& space) {
    PlacedEntity::OnAddToSpace(space);
    buttonBody = std::dynamic_pointer_cast<LevelButtonBody>(Body());
    if (buttonBody) {
        buttonBody->SetText(level ? std::to_string(level->order) : "");
        // Rollout clears the number but not the stars, so a reused body could otherwise still show
        // those of its former level.
        buttonBody->SetStars(0);
    }
}

void LevelButton::Lock() {
    // The flag is set whether or not there is a clip, so taps are refused even when the body has
    // nothing to animate. The first frame of "Unlock" serves as the locked look and its last frame
    // as the open look.
    locked = true;
    if (auto animator = Animator(); animator && animator->HasClip("Unlock"))
        animator->ShowFirstFrame("Unlock");
}

void LevelButton::UnlockFast() {
    locked = false;
    if (auto animator = Animator(); animator && animator->HasClip("Unlock"))
        animator->ShowLastFrame("Unlock");
}

void LevelButton::UnlockCurrent() {
    locked = false;
    if (auto animator = Animator(); animator && animator->HasClip("Current"))
        animator->Play("Current");
}

void LevelButton::SetStars(int count) {
    if (buttonBody)
        buttonBody->SetStars(count);
}

void LevelButton::OnClick() {
    if (auto space = Space()) {
        Kovrel::Routine logic = OnClickLogic();
        space->Scheduler().Start(std::move(logic));
    }
}

Kovrel::Routine LevelButton::OnClickLogic() {
    // OnClick does not look at the lock, so a tap on a locked button ends here, before the page or
    // its stars are touched.
    if (locked)
        co_return;
    if (resetCompletionStars)
        resetCompletionStars();
    // Without a level every star is awarded.
    int earned = 3;
    if (level) {
        level->OnSelect();
        auto progress = Meta::PlayerData::levelProgress()->GetWorldPropgress(level->worldName, true);
        // A level without an ID has no record to look up and counts as score 0.
        int score = level->ID ? progress->GetBestScore(*level->ID) : 0;
        earned = level->stars.GetCount(score);
    }
    // Only the last tapped button starts its level.
    std::weak_ptr<SpaceEntity> self = weak_from_this();
    for (auto& start : Platform::TaggedBehaviour::Find<Platform::ActionButton>("StartLevel"))
        start->SetAction([self] {
            if (auto button = std::dynamic_pointer_cast<LevelButton>(self.lock()))
                button->StartLevel();
        });
    // The routine is named before it is yielded, as in Launcher::PreLoad.
    Kovrel::Routine show = Platform::PageSwitcher::Current().Show("LevelSelected");
    co_yield std::move(show);
    // After the wait only the local count and a static hook are used, no member of the button,
    // which may have been removed with its location while the page was opening.
    if (awardCompletionStars)
        awardCompletionStars(earned);
}

void LevelButton::StartLevel() {
    if (level && startLevel)
        startLevel(level);
}

} // namespace KMatchThree::Seasons
