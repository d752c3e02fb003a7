/*
 * Builds a row of heart icons from one template and keeps the hearts, the extra count and the
 * labels in step with the life system. OnRegister calls Initialize, which keeps a weak link to the
 * system and clones the hearts; Refresh works from that link and those icons, and does nothing
 * once the link is empty or expired. OnEnable sets up two callers of Refresh, a UI hook and a
 * per-frame routine gated by updateAccess, and OnDisable stops both.
 */
#include "meta/LifeSystemBar.h"

#include "meta/LifeSystem.h"
#include "meta/LifeSystemData.h"
#include "platform/ClipSampler.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelTemplate.h"
#include "platform/SceneObject.h"
#include "platform/UILayout.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Kovrel::Features {

namespace {

// A missing label or owner is passed over, so callers need not check that a label was found.
void Show(const std::shared_ptr<Platform::LabelTemplate>& label, bool shown) {
    if (auto object = label ? label->Owner() : nullptr)
        object->SetActive(shown);
}

} // namespace

// Runtime state stays at its defaults. With `initialized` false the copy runs its own Initialize,
// and it shares neither the source's icons nor its routine handle, which the copy's OnDisable
// would otherwise stop.
LifeSystemBar::LifeSystemBar(const LifeSystemBar& other)
    : Object(other), ISerializable(other), ComponentOf(other), originalLifeIcon(other.originalLifeIcon),
      infiniteLifeIcon(other.infiniteLifeIcon), progressLabel(other.progressLabel),
      infiniteLabel(other.infiniteLabel), fullLabel(other.fullLabel), iconExtra(other.iconExtra),
      maxIconCount(other.maxIconCount) {}

LifeSystemBar::~LifeSystemBar() = default;

// An empty path gives null without a search, so an unset part is handled like one that has no
// owner to search under.
std::shared_ptr<Platform::SceneObject> LifeSystemBar::Part(const std::string& path) const {
    auto object = Owner();
    return object && !path.empty() ? object->Find(path) : nullptr;
}

std::shared_ptr<Platform::LabelTemplate> LifeSystemBar::Label(const std::string& path) const {
    auto part = Part(path);
    return part ? part->GetComponent<Platform::LabelTemplate>() : nullptr;
}

void LifeSystemBar::OnRegister() {
    TaggedBehaviour::OnRegister();
    Initialize();
}

void LifeSystemBar::Initialize() {
    if (initialized)
        return;
    // Set before the checks below, so a bar that finds no system or no template heart does not try
    // again on a later call.
    initialized = true;
    auto system = LifeSystem::Active();
    // Stored ahead of the template check: with no heart to clone, Refresh can still drive the
    // labels.
    lifeSystem = system;
    auto object = Owner();
    if (!system) {
        if (object)
            object->SetActive(false);
        return;
    }
    auto heart = Part(originalLifeIcon);
    auto sampler = heart ? heart->GetComponent<Platform::ClipSampler>() : nullptr;
    if (!sampler)
        return;
    icons = {sampler};
    auto container = heart->Parent();
    livesContainer = container;
    // A lifeCount of 5 with a maximum of 8 gives 5, and 12 gives 8. A negative value becomes 0
    // before the cast to an unsigned type. The template is itself the first icon, so 5 hearts take
    // 4 clones.
    std::size_t wanted = static_cast<std::size_t>(std::max(0, std::min(system->lifeCount, maxIconCount)));
    while (icons.size() < wanted) {
        auto copy = Platform::SceneObject::Instantiate(*heart, container);
        copy->ResetLocal();
        auto copied = copy->GetComponent<Platform::ClipSampler>();
        // Without a sampler nothing would be added to the list, and the loop would never reach its
        // count.
        if (!copied)
            break;
        icons.push_back(copied);
    }
    RelayOut();
}

void LifeSystemBar::RelayOut() const {
    if (auto container = livesContainer.lock())
        if (auto group = container->GetComponent<Platform::UILayoutGroup>())
            group->Rebuild();
}

void LifeSystemBar::Refresh() {
    auto system = lifeSystem.lock();
    if (!system)
        return;
    auto lives = LifeSystem::data();
    bool infinite = system->GetInfiniteLifeTime().ticks > 0;
    if (auto icon = Part(infiniteLifeIcon))
        icon->SetActive(infinite);
    // The hearts that were built: a missing template or a later larger count builds fewer.
    std::size_t n = std::min(icons.size(),
                             static_cast<std::size_t>(std::max(0, std::min(system->lifeCount, maxIconCount))));
    for (std::size_t i = 0; i < n; ++i) {
        auto& icon = icons[i];
        if (auto heart = icon->Owner())
            heart->SetActive(!infinite);
        if (infinite)
            continue;
        int at = static_cast<int>(i);
        // With count 3 and five hearts, indexes 0 to 2 are full, index 3 shows the recovery
        // progress and index 4 is empty. A count of -1 leaves them all empty.
        icon->SetTime(at < lives->count ? 1.0f : at > lives->count ? 0.0f : system->GetRecoveringProgress());
    }
    if (auto extra = Label(iconExtra)) {
        auto object = extra->Owner();
        // With 10 lives and a maximum of 8 the label gets "2". It is moved to the end of its
        // siblings so that it follows the cloned hearts.
        if (!infinite && lives->count > maxIconCount) {
            object->SetActive(true);
            object->SetAsLastSibling();
            extra->SetValue("value", std::to_string(lives->count - maxIconCount));
        } else {
            object->SetActive(false);
        }
    }
    auto infiniteText = Label(infiniteLabel), progress = Label(progressLabel), full = Label(fullLabel);
    // Hiding all three first means the branches below only have to show one, and no label is left
    // over from the previous state.
    Show(infiniteText, false);
    Show(progress, false);
    Show(full, false);
    if (!infinite) {
        if (!system->IsRecovering()) {
            Show(full, true);
        } else if (progress) {
            Show(progress, true);
            progress->SetValue("time", LifeSystem::TimeSpanToString(system->GetRecoveringTime()));
        }
    } else if (infiniteText) {
        Show(infiniteText, true);
        infiniteText->SetValue("time", LifeSystem::TimeSpanToString(system->GetInfiniteLifeTime()));
    }
    // Hearts and the extra label may have been switched on or off above, so the layout group is
    // rebuilt last.
    RelayOut();
}

void LifeSystemBar::OnEnable() {
    // Both callbacks hold the bar weakly, so neither keeps it alive.
    std::weak_ptr<Platform::Component> self = weak_from_this();
    refresh.Start([self] {
        if (auto bar = std::static_pointer_cast<LifeSystemBar>(self.lock()))
            bar->Refresh();
    });
    // The frame's update, let through once a second.
    auto gated = [](std::weak_ptr<Platform::Component> weak) -> Kovrel::Routine {
        // The weak pointer comes in as a parameter rather than a capture: parameters are copied
        // into the coroutine's frame, while captures would be gone with the lambda object when
        // OnEnable returns.
        for (;;) {
            auto bar = std::static_pointer_cast<LifeSystemBar>(weak.lock());
            if (!bar || !bar->IsActiveAndEnabled())
                co_return;
            if (bar->updateAccess.GetAccess())
                bar->Refresh();
            // Released before suspending; otherwise the waiting coroutine would own the bar from
            // one frame to the next.
            bar.reset();
            co_yield Kovrel::NextFrame{};
        }
    };
    auto& scheduler = Platform::GlobalScheduler::Update();
    // A routine that is still running is kept, so enabling again does not add a second one.
    if (!scheduler.IsRunning(updating))
        updating = scheduler.Start(gated(self));
}

void LifeSystemBar::OnDisable() {
    refresh.Stop();
    Platform::GlobalScheduler::Update().Stop(updating);
    updating = {};
}

void LifeSystemBar::Serialize(Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("originalLifeIcon", originalLifeIcon);
    writer.Write("infiniteLifeIcon", infiniteLifeIcon);
    writer.Write("progressLabel", progressLabel);
    writer.Write("infiniteLabel", infiniteLabel);
    writer.Write("fullLabel", fullLabel);
    writer.Write("maxIconCount", maxIconCount);
    writer.Write("iconExtra", iconExtra);
}

void LifeSystemBar::Deserialize(Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("originalLifeIcon", originalLifeIcon);
    reader.Read("infiniteLifeIcon", infiniteLifeIcon);
    reader.Read("progressLabel", progressLabel);
    reader.Read("infiniteLabel", infiniteLabel);
    reader.Read("fullLabel", fullLabel);
    reader.Read("maxIconCount", maxIconCount);
    reader.Read("iconExtra", iconExtra);
}

} // namespace Kovrel::Features
