/*
 * Turns the stored paths into part pointers once, in Awake, and forwards clicks to the booster.
 * Booster::SetupBody later writes into these pointers and tests each one it uses, so a path that
 * finds nothing just leaves that part out. The booster is held weakly and looked up at click time,
 * so the same button can be given another booster without a new action.
 */
#include "level/BoosterButton.h"

#include "level/Booster.h"
#include "platform/ActionButton.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/UIGraphic.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

// The found parts and the booster are left out on purpose: the pointers lead into the other
// button's objects, and filling the copy would change that button.
BoosterButton::BoosterButton(const BoosterButton& other)
    : ComponentOf(other), iconPath(other.iconPath), countPath(other.countPath), emptyPath(other.emptyPath),
      selectedPath(other.selectedPath), titlePath(other.titlePath), descriptionPath(other.descriptionPath) {}

void BoosterButton::OnClick() {
    // The lock keeps the booster alive for the whole call, even if OnClick drops its last other
    // owner.
    if (auto shown = booster.lock())
        shown->OnClick();
}

void BoosterButton::Awake() {
    auto object = Owner();
    if (!object)
        return;
    // An empty path means no such part. It gives null without a search.
    auto part = [&object](const std::string& path) { return path.empty() ? nullptr : object->Find(path); };
    if (auto found = part(iconPath))
        icon = found->GetComponent<Platform::UIGraphic>();
    if (auto found = part(countPath))
        count = found->GetComponent<Platform::TextLabel>();
    empty = part(emptyPath);
    selected = part(selectedPath);
    if (auto found = part(titlePath))
        title = found->GetComponent<Platform::TextLabel>();
    if (auto found = part(descriptionPath))
        description = found->GetComponent<Platform::TextLabel>();
    if (auto button = object->GetComponent<Platform::ActionButton>()) {
        // Weak, because the action is stored in a component of the same object, and a strong
        // pointer there could keep this button alive.
        std::weak_ptr<BoosterButton> weak = std::static_pointer_cast<BoosterButton>(shared_from_this());
        button->SetAction([weak] {
            if (auto self = weak.lock())
                self->OnClick();
        });
    }
}

void BoosterButton::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("icon", iconPath);
    writer.Write("count", countPath);
    writer.Write("empty", emptyPath);
    writer.Write("selected", selectedPath);
    writer.Write("title", titlePath);
    writer.Write("description", descriptionPath);
}

// The paths matter only until Awake: values read after it do not move parts already found.
void BoosterButton::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("icon", iconPath);
    reader.Read("count", countPath);
    reader.Read("empty", emptyPath);
    reader.Read("selected", selectedPath);
    reader.Read("title", titlePath);
    reader.Read("description", descriptionPath);
}

} // namespace KMatchThree::Core
