#pragma once

#include "platform/TaggedBehaviour.h"
#include "utility/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class ClipPlayer;
class Sprite;
class TextLabel;
class UIGraphic;
} // namespace Platform

// One goal's counter on the field page: the goal's icon in its images, a label with what is left,
// and the clips "Awake" (shown), "Complete" (reached) and "Hide". A goal container hands counters
// out and takes them back hidden; the goal that holds one writes into it (LevelGoal::Refresh).
// Every clip is optional: without a clip player the counter shows and hides at once and a reached
// goal shows "v".
namespace KMatchThree::Core {

class LevelGoalCounter final : public Platform::ComponentOf<LevelGoalCounter, Platform::TaggedBehaviour> {
public:
    // The text a reached goal's counter shows when it has no "Complete" clip to play.
    inline static const char* const CompleteText = "v";

    // Paths below the counter's object: the images that show the icon and the label.
    std::vector<std::string> icons{"Icon"};
    std::string labelPath = "Label";

    LevelGoalCounter() = default;
    LevelGoalCounter(const LevelGoalCounter& other);

    const std::vector<std::shared_ptr<Platform::UIGraphic>>& iconRenderers() const { return iconImages; }
    std::shared_ptr<Platform::TextLabel> label() const { return labelText.lock(); }
    std::shared_ptr<Platform::ClipPlayer> animator() const { return player.lock(); }

    // Every icon image takes the sprite (none clears it).
    void SetIcon(const std::shared_ptr<Platform::Sprite>& sprite);
    // The label empties and the "Complete" pose goes back to its start.
    void Rollout();
    // Rollout, active, then "Awake".
    void Show();
    // Inactive at once without a clip player; otherwise after "Hide" has played, on the global
    // scheduler.
    void Hide();
    void ShowValue(const std::string& text);
    // Plays "Complete", or shows "v" when the counter has no such clip.
    void ShowComplete();

    // The tagged behaviour's keys, then "icons" and "label".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // Finds the images, the label and the clip player of the object.
    void OnRegister() override;

private:
    static Kovrel::Routine Hiding(std::shared_ptr<LevelGoalCounter> self);

    std::vector<std::shared_ptr<Platform::UIGraphic>> iconImages;
    std::weak_ptr<Platform::TextLabel> labelText;
    std::weak_ptr<Platform::ClipPlayer> player;
};

} // namespace KMatchThree::Core
