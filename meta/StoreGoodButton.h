#pragma once

#include "platform/Component.h"
#include "platform/PooledBody.h"

#include <memory>
#include <string>

namespace Platform {
class ActionButton;
class SceneObject;
class TextLabel;
class UIGraphic;
} // namespace Platform

// The body of one good in the store list or an offer: its parts, each optional and found by its
// path under the body's object: the icon, title, details and cost texts, the buy button, the text
// shown in place of the button when there is nothing to do, and the savings badge (an object with
// a text under it). A body taken back for reuse hides its badge.
namespace Kovrel::Store {

class StoreGoodButton final : public Platform::ComponentOf<StoreGoodButton>, public Platform::IPooledBody {
public:
    // Paths under the body's object; empty for none.
    std::string icon;
    std::string title;
    std::string details;
    std::string cost;
    std::string buy;
    std::string noAction;
    std::string savings;

    std::shared_ptr<Platform::UIGraphic> Icon() const;
    std::shared_ptr<Platform::TextLabel> Title() const;
    std::shared_ptr<Platform::TextLabel> Details() const;
    std::shared_ptr<Platform::TextLabel> Cost() const;
    std::shared_ptr<Platform::ActionButton> Buy() const;
    std::shared_ptr<Platform::TextLabel> NoAction() const;
    std::shared_ptr<Platform::SceneObject> Savings() const;

    // Shows or hides a part's object.
    static void Show(const Platform::Component* part, bool shown);

    void Rollout() override;

    // The component's keys, then "icon", "title", "details", "cost", "buy", "noAction", "savings".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

private:
    std::shared_ptr<Platform::SceneObject> Part(const std::string& path) const;
    template <class T> std::shared_ptr<T> PartOf(const std::string& path) const;
};

} // namespace Kovrel::Store
