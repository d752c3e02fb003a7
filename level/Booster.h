#pragma once

#include "board/LevelContent.h"
#include "platform/ILocalized.h"
#include "platform/VirtualScrollList.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class ClipPlayer;
class SceneObject;
class SoundPlayer;
} // namespace Platform

// An aid the player owns as an inventory item and spends in a level. Each kind is a prototype of
// the "LevelContent" storage whose ID is the ID of its inventory item, so the owned count is that
// item's count. Level boosters are chosen before the field shows and act once; field boosters are
// used during play. A booster fills the list button that offers it (IVirtualScrollItem) and plays
// its redeem animation on the field when it acts. Main thread only.
namespace KMatchThree::Core {

class Booster : public LevelContent, public Platform::ILocalized, public Platform::IVirtualScrollItem {
public:
    // Stored.
    std::string iconName;
    std::string animationName;
    std::string buttonName;

    // The current animation body's players; none outside an animation.
    std::shared_ptr<Platform::ClipPlayer> clipPlayer;
    std::shared_ptr<Platform::SoundPlayer> soundPlayer;

    // The booster's item ID (its own ID); empty for a booster without one.
    std::string ItemID() const { return GetID().value_or(""); }
    // The count the player owns.
    int Count() const;
    // More than none is owned.
    bool CanBeRedeemed() const;
    // Spends one item, announces it (onRedeemBooseter), refreshes the UI and marks the player
    // data dirty: true. False and nothing changed when none is owned.
    bool Redeem();

    // The list button's template ("buttonName").
    std::string GetBodyPrefabName() const override { return buttonName; }
    // Fills a BoosterButton body: the booster, the icon's sprite, the empty mark and the count.
    void SetupBody(Platform::SceneObject& body) override;
    // The list button's action.
    virtual void OnClick() = 0;
    std::vector<std::string> GetLocalizationKeys() const override { return {}; }

    // Routine: shows page "Store" and centres the store list on the pack that sells this booster.
    Kovrel::Routine ShowInStore();
    // Starts ShowInStore on the global scheduler.
    void OpenStore();

    // Routine: plays the redeem animation ("animationName") at the booster's position under the
    // field's root; `onCallback` runs for every callback the clip raises, and once with no name at
    // the end when it raised none. Without an animation template it ends at once and never calls
    // back: callers that wait for a callback also watch for its end.
    using Callback = std::function<void(const std::optional<std::string>& name)>;
    Kovrel::Routine PlayAnimation(Callback onCallback);

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // Boosters show only through their list buttons and their animations.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }

    // After the level content keys: "iconName", "animationName", "buttonName".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine PlayAnimationOf(std::shared_ptr<Booster> self, Callback onCallback);
    static Kovrel::Routine ShowInStoreOf(std::string itemID);
};

} // namespace KMatchThree::Core
