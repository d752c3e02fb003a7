#pragma once

#include "board/GameplayInterfaces.h"
#include "board/LevelContent.h"
#include "platform/LocalizedString.h"
#include "utility/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Sprite;
}

// What the player must do to win a level. Goals are field extensions that the field build places
// with their designs; the gameplay asks them after every settled turn whether all are complete,
// whether any has failed, and why the level failed (the first goal that is not complete and has a
// text). Each goal shows one counter in every goal container of the field page, refreshed with all
// UI while the goal is enabled; the goals refresh all UI themselves whenever their numbers change.
// A goal that completes stays complete.
namespace KMatchThree::Core {

class LevelGoalCounter;

class LevelGoal : public LevelExtension,
                  public ILevelGoal,
                  public IFailReason,
                  public Platform::ILocalized {
public:
    // Stored: the text shown when the level fails while this goal is not complete.
    Platform::LocalizedString failReason;

    // The counters showing the goal, one per container; whether they show it complete.
    std::vector<std::shared_ptr<LevelGoalCounter>> counterBodies;
    bool isCounterComplete = false;

    // Updates the counters: nothing without any or once they show the goal complete; otherwise a
    // complete goal switches them to complete (for good), else each shows GetCounterValue.
    virtual void Refresh();
    // The text of failReason while the goal is not complete; empty once it is.
    std::string GetFailReason() override;
    std::vector<std::string> GetLocalizationKeys() const override;
    // The sprite the counters show; none for no icon.
    virtual std::shared_ptr<Platform::Sprite> GetIcon() const = 0;
    // A counter was made for the goal and shows its icon; nothing here.
    virtual void OnCounterCreated(const std::shared_ptr<LevelGoalCounter>&) {}
    // What the counters show while the goal is not complete.
    virtual std::string GetCounterValue() = 0;

    // A goal has no body of its own.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // The level content steps, then a shown counter from every goal container.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Every counter is hidden (and so handed back to its container), then the level content steps.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    // Refreshed with all UI while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The level content keys, then "failReason".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    LevelGoal() = default;
    // Takes a new counter from every container that exists, in registration order.
    void EmitCounters();

private:
    std::optional<Kovrel::EventToken> refreshToken;
};

// A goal whose icon is a sprite of the asset catalogue by name.
class LevelGoalWithIcon : public LevelGoal {
public:
    // Stored under "icon".
    std::optional<std::string> iconName;
    // Looked up when the goal is added.
    std::shared_ptr<Platform::Sprite> icon;

    std::shared_ptr<Platform::Sprite> GetIcon() const override { return icon; }
    // Loads the icon, then the goal's steps.
    void OnAddToSpace(Platform::PlaySpace& space) override;

    // The goal keys, then "icon".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    LevelGoalWithIcon() = default;
};

} // namespace KMatchThree::Core
