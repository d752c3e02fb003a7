#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

namespace Platform {
class SceneObject;
class TextLabel;
class UIGraphic;
} // namespace Platform

// The body of one item of a booster list: the booster it offers, and the parts the booster fills
// (Booster::SetupBody), found by their paths below the button's object when it becomes live.
// Every part is optional. A click on the object's ActionButton goes to the booster's OnClick.
namespace KMatchThree::Core {

class Booster;

class BoosterButton final : public Platform::ComponentOf<BoosterButton> {
public:
    // Paths below the button's object.
    std::string iconPath = "Icon";
    std::string countPath = "Count";
    std::string emptyPath = "Empty";
    std::string selectedPath = "Selected";
    std::string titlePath = "Title";
    std::string descriptionPath = "Description";

    BoosterButton() = default;
    // A copy has the paths; it finds its own parts.
    BoosterButton(const BoosterButton& other);

    std::weak_ptr<Booster> booster;
    std::shared_ptr<Platform::UIGraphic> icon;
    std::shared_ptr<Platform::TextLabel> count;
    std::shared_ptr<Platform::SceneObject> empty;
    std::shared_ptr<Platform::SceneObject> selected;
    std::shared_ptr<Platform::TextLabel> title;
    std::shared_ptr<Platform::TextLabel> description;

    // The booster's OnClick; nothing without a booster.
    void OnClick();

    // "icon", "count", "empty", "selected", "title", "description".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // Finds the parts and makes OnClick the only action of the object's ActionButton.
    void Awake() override;
};

} // namespace KMatchThree::Core
