#pragma once

#include "level/ISlotRatingProvider.h"
#include "level/LevelGoal.h"

#include <memory>
#include <optional>
#include <string>

namespace KMatchThree::Core {
class HitContext;
class SlotContent;
class LevelGameplayTask;
} // namespace KMatchThree::Core

// A goal of collecting content that the kinds pick (ContentFilter): a number of them, counted as
// they start being destroyed, or with `all` every such content on the field. A collected content
// may fly to the goal's counter first (`collectingEffect`): it is counted when the flight ends,
// however it ends (landed, or its effect killed with the level), and while it flies it holds a
// page animation token, so the gameplay does not decide the level before the count has landed.
// Once complete the goal stays complete and stops listening.
namespace KMatchThree::Core {

class CollectionGoal : public LevelGoal, public ISlotRatingProvider {
public:
    // Set by the design's CollectionSizeVariable.
    int count = 10;
    bool all = false;
    // Collected so far (without `all`), never above `count`.
    int collected = 0;
    // Stored: the effect that carries a collected content to the counter.
    std::optional<std::string> collectingEffect;
    bool isComplete = false;

    // Whether the content is one the goal collects.
    virtual bool ContentFilter(const std::shared_ptr<SlotContent>& content) const = 0;
    // Adds one while below `count`; no UI refresh.
    void Collect();
    // Contents of the goal's context that sit in a slot, are not destroying and pass the filter.
    int CountLeftOnField() const;

    // Latches: once true, for good, and both subscriptions are dropped.
    bool IsComplete() override;
    bool IsFailed() override { return false; }
    // With `all` what is left on the field; otherwise what is left to collect.
    std::string GetCounterValue() override;
    // 0 once complete; 10 for a slot whose current content is destroyable and collected here.
    int RateSlot(const std::shared_ptr<Slot>& slot) override;

    // The goal's kinds, then CollectionSizeVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // The goal's steps, then the level events (destroying contents; with `all` the task starts).
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    // The goal keys, then "collectingEffect".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    CollectionGoal() = default;

private:
    void OnStartDestroying(const std::shared_ptr<SlotContent>& content);
    // Sends the content to the counter; false when no flight could start.
    bool Fly(const std::shared_ptr<SlotContent>& content);
    void Count();
    void Unsubscribe();

    Kovrel::ScopedHandler<const std::shared_ptr<SlotContent>&, const std::shared_ptr<HitContext>&> destroyingHandler;
    Kovrel::ScopedHandler<const std::shared_ptr<LevelGameplayTask>&> taskHandler;
};

} // namespace KMatchThree::Core
