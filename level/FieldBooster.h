#pragma once

#include "level/Booster.h"
#include "platform/LocalizedString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KMatchThree {
class Field;
}

// A booster the player uses during play, from the "FieldBoosterList" lists that the field fills
// when it has slid in (FillBoosterLists, with clones of the field boosters the level's field
// booster set admits, added to the field) and empties when it slides out or goes away. Tapping
// one activates it: its internal routine on the field's scheduler first deactivates any other
// busy field booster and waits for it to finish, then runs Logic while Activated (the panel
// describes it), then Deactivation while Deactivating, and ends idle. Only one is active at a
// time. Main thread only.
namespace KMatchThree::Core {

class FieldBoosterUI;

class FieldBooster : public Booster {
public:
    enum class State { None = 0, Activated = 1, Deactivating = 2, Working = 3 };
    inline static const char* const ListTag = "FieldBoosterList";

    // Stored.
    Platform::LocalizedString descriptionText;

    State state = State::None;
    bool busy = false;

    bool IsActivated() const { return (static_cast<int>(state) & static_cast<int>(State::Working)) == 1; }
    bool IsWorking() const { return (static_cast<int>(state) & static_cast<int>(State::Working)) != 0; }

    // While Activated; ends when the use is over.
    virtual Kovrel::Routine Logic() = 0;
    // While Deactivating: undoes what Logic set up.
    virtual Kovrel::Routine Deactivation() = 0;

    // The list button's action: deactivates an active booster, opens the store on one the player
    // does not own, else activates.
    void OnClick() override;
    // Nothing while working; otherwise starts the internal routine on the field's scheduler.
    void Activate();
    // An activated booster becomes Deactivating; its routine and its logic see it.
    void Deactivate();
    // The base's, then the button's first clip player below its root plays "Selected" looping
    // while the booster is activated and rewinds it otherwise.
    void SetupBody(Platform::SceneObject& body) override;
    // The base's, then the description's.
    std::vector<std::string> GetLocalizationKeys() const override;

    // The action on every field booster panel.
    static void BoosterUI(const std::function<void(FieldBoosterUI&)>& action);
    // Fills the booster lists with clones of the boosters the field's set admits, each added to
    // the field, and plays "Show" on the active lists that have a clip player; nothing without a
    // field booster set.
    static void FillBoosterLists(const std::shared_ptr<Field>& field);
    // Empties every booster list: after "Hide" (on the global scheduler) for an active list with
    // a clip player, else at once.
    static void ClearBoosterLists();

    // After the booster keys: "descriptionText".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void AddState(State flag) { state = static_cast<State>(static_cast<int>(state) | static_cast<int>(flag)); }
    void RemoveState(State flag) { state = static_cast<State>(static_cast<int>(state) & ~static_cast<int>(flag)); }

private:
    static Kovrel::Routine Working(std::shared_ptr<FieldBooster> self);
};

} // namespace KMatchThree::Core
