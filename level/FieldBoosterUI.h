#pragma once

#include "platform/TaggedBehaviour.h"
#include "utility/Routine.h"

#include <memory>
#include <string>

namespace Platform {
class ClipPlayer;
class TextLabel;
} // namespace Platform

// The panel that describes the active field booster: "Show" brings it in with the booster's
// description, "Hide" takes it away. A request while the panel animates, or on a panel without a
// clip player or disabled, is dropped. Its cancel button deactivates the shown booster.
namespace KMatchThree::Core {

class FieldBooster;

class FieldBoosterUI final : public Platform::ComponentOf<FieldBoosterUI, Platform::TaggedBehaviour> {
public:
    // Path of the description label below the panel.
    std::string descriptionPath = "Description";

    FieldBoosterUI() = default;
    // A copy has the path; it finds its own label and player.
    FieldBoosterUI(const FieldBoosterUI& other) : ComponentOf(other), descriptionPath(other.descriptionPath) {}

    std::shared_ptr<Platform::TextLabel> desctiption;
    std::shared_ptr<Platform::ClipPlayer> clipPlayer;
    std::weak_ptr<FieldBooster> booster;
    bool busy = false;

    // Starts Showing on the global scheduler.
    void Setup(const std::shared_ptr<FieldBooster>& shown);
    // Deactivates the shown booster.
    void Cancel();
    // Routine: hides the booster shown, then shows the given one (none: stays hidden).
    Kovrel::Routine Showing(std::shared_ptr<FieldBooster> shown);

    // The tagged behaviour's keys, then "description".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnRegister() override;
    // Jumps to the last frame of "Hide" without a booster, else of "Show".
    void OnEnable() override;

private:
    static Kovrel::Routine ShowingOf(std::shared_ptr<FieldBoosterUI> self, std::shared_ptr<FieldBooster> shown);
};

} // namespace KMatchThree::Core
