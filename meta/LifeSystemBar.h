#pragma once

#include "platform/TaggedBehaviour.h"
#include "platform/RoutineScheduler.h"
#include "platform/UIRefreshHook.h"
#include "utility/DelayedAccess.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class ClipSampler;
class LabelTemplate;
} // namespace Platform

// The bar of hearts: one heart per life up to `maxIconCount`, each a clip sampler posed from
// empty (0) to full (1), the heart of the life that recovers at the period's progress; an extra
// label with the lives beyond the hearts; and one of three labels: the time to the next life,
// the infinite lives left, or "full". Its parts are found by paths under its object. It starts
// when it is registered, building its hearts by cloning the template heart (a later change of
// the life count is not followed), and refreshes at most once a second while shown and on every
// refresh of all UI. Without an active life system it hides itself.
namespace Kovrel::Features {

class LifeSystem;

class LifeSystemBar final : public Platform::ComponentOf<LifeSystemBar, Platform::TaggedBehaviour> {
public:
    // Paths under the bar's object; empty for none.
    std::string originalLifeIcon;
    std::string infiniteLifeIcon;
    std::string progressLabel;
    std::string infiniteLabel;
    std::string fullLabel;
    std::string iconExtra;
    int maxIconCount = 8;

    LifeSystemBar() = default;
    // A copy has the settings; it builds its own hearts.
    LifeSystemBar(const LifeSystemBar& other);
    ~LifeSystemBar() override;

    // Finds the life system and builds the hearts.
    void Initialize();
    void Refresh();

    const std::vector<std::shared_ptr<Platform::ClipSampler>>& Icons() const { return icons; }

    // The tagged behaviour's keys, then "originalLifeIcon", "infiniteLifeIcon", "progressLabel",
    // "infiniteLabel", "fullLabel", "maxIconCount", "iconExtra".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

protected:
    void OnRegister() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Platform::SceneObject> Part(const std::string& path) const;
    std::shared_ptr<Platform::LabelTemplate> Label(const std::string& path) const;
    void RelayOut() const;

    std::vector<std::shared_ptr<Platform::ClipSampler>> icons;
    std::weak_ptr<Platform::SceneObject> livesContainer;
    std::weak_ptr<LifeSystem> lifeSystem;
    bool initialized = false;
    Utilities::DelayedAccess updateAccess{1.0f};
    Platform::RoutineHandle updating;
    Platform::UIRefreshHook refresh;
};

} // namespace Kovrel::Features
