/*
 * Links a goal to the counters that display it. Adding the goal to a space takes a counter from
 * each container that can give one and shows the starting value. While the goal is enabled, the
 * UI-wide refresh calls Refresh, which rewrites the values until the goal completes and then
 * switches the counters over once. Removal hides the counters and drops them. Derived goals supply
 * the icon, the value and the tests for completion and failure.
 */
#include "level/LevelGoal.h"

#include "level/LevelGoalContainer.h"
#include "level/LevelGoalCounter.h"
#include "platform/AssetCatalog.h"
#include "platform/RefreshAllUI.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void LevelGoal::Refresh() {
    // The flag is set on the first refresh that finds the goal complete, so ShowComplete runs once
    // per counter; the next refresh stops here and does not restart it.
    if (counterBodies.empty() || isCounterComplete)
        return;
    if (IsComplete())
        isCounterComplete = true;
    auto value = isCounterComplete ? std::string() : GetCounterValue();
    for (auto& counter : counterBodies) {
        if (isCounterComplete)
            counter->ShowComplete();
        else
            counter->ShowValue(value);
    }
}

std::string LevelGoal::GetFailReason() {
    // A goal that reports failure gives its text even if it also counts as complete.
    if (IsFailed() || !IsComplete())
        return failReason.GetText();
    return {};
}

std::vector<std::string> LevelGoal::GetLocalizationKeys() const { return failReason.GetLocalizationKeys(); }

const Kovrel::Utilities::TypeInfo& LevelGoal::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelGoal>();
}

void LevelGoal::OnAddToSpace(Platform::PlaySpace& space) {
    LevelExtension::OnAddToSpace(space);
    EmitCounters();
}

void LevelGoal::EmitCounters() {
    for (auto& container : Platform::TaggedBehaviour::All<LevelGoalContainer>()) {
        auto counter = container->GetNewCounter();
        if (!counter)
            continue;
        counter->SetIcon(GetIcon());
        counterBodies.push_back(counter);
        // Showing blanks the label, so the value has to follow it. It also activates the counter,
        // which keeps the container from handing the same one to the next goal.
        counter->Show();
        OnCounterCreated(counter);
        // What is left shows from the start; whether the goal is complete is asked only by the
        // refreshes, once the field stands.
        counter->ShowValue(GetCounterValue());
    }
}

void LevelGoal::OnRemoveFromSpace(Platform::PlaySpace& space) {
    for (auto& counter : counterBodies)
        counter->Hide();
    counterBodies.clear();
    LevelExtension::OnRemoveFromSpace(space);
}

void LevelGoal::OnEnable() {
    LevelExtension::OnEnable();
    if (refreshToken)
        return;
    // Weak, so the subscription does not keep the goal alive.
    std::weak_ptr<LevelGoal> weak = SharedAs<LevelGoal>();
    refreshToken = Platform::OnRefreshAllUI().Add([weak] {
        if (auto self = weak.lock())
            self->Refresh();
    });
}

void LevelGoal::OnDisable() {
    if (refreshToken)
        Platform::OnRefreshAllUI().Remove(*refreshToken);
    refreshToken.reset();
    LevelExtension::OnDisable();
}

void LevelGoal::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelExtension::Serialize(writer);
    writer.Write("failReason", failReason);
}

void LevelGoal::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelExtension::Deserialize(reader);
    reader.Read("failReason", failReason);
}

// With an icon.

void LevelGoalWithIcon::OnAddToSpace(Platform::PlaySpace& space) {
    // Runs before the base step, which reads the icon while it sets up the counters.
    if (iconName && !iconName->empty())
        icon = Platform::AssetCatalog::Main().FindSprite(*iconName);
    LevelGoal::OnAddToSpace(space);
}

void LevelGoalWithIcon::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelGoal::Serialize(writer);
    writer.Write("icon", iconName);
}

void LevelGoalWithIcon::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelGoal::Deserialize(reader);
    reader.Read("icon", iconName);
}

} // namespace KMatchThree::Core
