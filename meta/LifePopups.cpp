#include "meta/LifePopups.h"

#include "meta/LifeSystem.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/RichTextTags.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"

namespace Kovrel::Features {

namespace {

using Platform::TextTable;

// Writes the time to the next life into the timer once a second while the timer is shown. The
// timer is held weakly: the routine ends once the popup is gone.
Kovrel::Routine Ticking(std::weak_ptr<Platform::TextLabel> weak) {
    for (;;) {
        auto timer = weak.lock();
        if (!timer || timer->IsDestroyed() || !timer->IsActiveAndEnabled())
            co_return;
        auto system = LifeSystem::Active();
        std::string text = LifeSystem::TimeSpanToString(system ? system->GetRecoveringTime() : TimeSpan{});
        timer->SetText(Platform::RichTextTags::Size(Platform::RichTextTags::Monospace(text, 0.7f), 2));
        timer.reset();
        co_yield Kovrel::WaitForSeconds(1, Platform::EngineTime::Current().Unscaled());
    }
}

} // namespace

void NoLifePopup::Building() {
    AddTitle(TextTable::Get(TitleKey));
    if (LifeSystem::Active()) {
        AddImage(HeartSprite, 120);
        AddText(TextTable::Get(MessageKey), 50, 200);
        if (auto timer = AddText("", 30, 60))
            Platform::GlobalScheduler::Update().Start(Ticking(timer));
    }
    AddButton(TextTable::Get(CloseKey), Weakly([](ComposedPopup& page) { page.Close(); }));
}

void LoseLifePopup::Building() {
    AddTitle(TextTable::Get(TitleKey), true, TitleStyle);
    AddImage(NoLifePopup::HeartSprite, 120);
    AddText(TextTable::Get(MessageKey), 50, 200);
    AddButton(TextTable::Get(CloseKey), Weakly([](ComposedPopup& page) {
                  if (auto& action = static_cast<LoseLifePopup&>(page).accept)
                      action();
                  page.Close();
              }));
}

} // namespace Kovrel::Features
