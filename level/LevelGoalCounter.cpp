/*
 * Drives one counter's look: icons, label and clips. Registration looks up the parts under the
 * object; showing resets the look, activates the object and plays the opening clip; hiding plays
 * the closing clip in a coroutine and only then deactivates the object. That inactive state marks
 * the counter as free for its container.
 */
#include "level/LevelGoalCounter.h"

#include "platform/ClipPlayer.h"
#include "platform/GlobalScheduler.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/UIGraphic.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

// A copy finds its own images, label and player when its object becomes live.
LevelGoalCounter::LevelGoalCounter(const LevelGoalCounter& other)
    : ComponentOf(other), icons(other.icons), labelPath(other.labelPath) {}

void LevelGoalCounter::OnRegister() {
    // Emptied first, so registering again leaves no duplicates or parts of an earlier lookup.
    iconImages.clear();
    labelText.reset();
    player.reset();
    auto object = Owner();
    if (!object)
        return;
    for (auto& path : icons)
        if (auto icon = object->Find(path))
            if (auto image = icon->GetComponent<Platform::UIGraphic>())
                iconImages.push_back(image);
    if (auto text = object->Find(labelPath))
        labelText = text->GetComponent<Platform::TextLabel>();
    player = object->GetComponent<Platform::ClipPlayer>();
}

void LevelGoalCounter::SetIcon(const std::shared_ptr<Platform::Sprite>& sprite) {
    for (auto& image : iconImages)
        image->SetSprite(sprite);
}

void LevelGoalCounter::Rollout() {
    ShowValue("");
    // A reused counter may have played this clip for its last goal; the first frame undoes that
    // look.
    if (auto clips = animator(); clips && clips->HasClip("Complete"))
        clips->ShowFirstFrame("Complete");
}

void LevelGoalCounter::Show() {
    Rollout();
    if (auto object = Owner())
        object->SetActive(true);
    if (auto clips = animator())
        clips->Play("Awake");
}

void LevelGoalCounter::Hide() {
    auto object = Owner();
    if (!object)
        return;
    if (!animator()) {
        object->SetActive(false);
        return;
    }
    // The routine holds its own reference, so the counter outlives the goal clearing its list
    // right after Hide.
    Platform::GlobalScheduler::Update().Start(
        Hiding(std::static_pointer_cast<LevelGoalCounter>(shared_from_this())));
}

Kovrel::Routine LevelGoalCounter::Hiding(std::shared_ptr<LevelGoalCounter> self) {
    if (auto clips = self->animator()) {
        auto hiding = clips->PlayAndWait("Hide");
        co_yield std::move(hiding);
    }
    // The object may have gone while the clip played, so it is looked up again.
    if (auto object = self->Owner(); object && !object->IsDestroyed())
        object->SetActive(false);
}

void LevelGoalCounter::ShowValue(const std::string& text) {
    if (auto shown = label())
        shown->SetText(text);
}

void LevelGoalCounter::ShowComplete() {
    if (auto clips = animator(); clips && clips->HasClip("Complete")) {
        clips->Play("Complete");
        return;
    }
    // Reached only without the clip; the text stands in for it.
    ShowValue(CompleteText);
}

void LevelGoalCounter::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("icons", icons);
    writer.Write("label", labelPath);
}

void LevelGoalCounter::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    // Stored paths replace the current ones; without the key the current ones stay.
    if (reader.FindEntry("icons")) {
        icons.clear();
        for (auto& path : reader.ReadCollection<std::string>("icons"))
            icons.push_back(path);
    }
    reader.Read("label", labelPath);
}

} // namespace KMatchThree::Core
