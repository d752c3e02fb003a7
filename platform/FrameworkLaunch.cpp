#include "platform/FrameworkLaunch.h"

#include "platform/HapticSettings.h"
#include "platform/LabelValues.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/ServiceIntegration.h"
#include "platform/TextTable.h"
#include "platform/TintScheme.h"
#include "platform/LaunchOrder.h"
#include "platform/SaveContainer.h"

namespace Platform {

void RegisterFrameworkLaunchSteps(LaunchSequence& launch) {
    launch.Add({LaunchOrder::Storages}, "SaveContainer.Player", [] { SaveContainer::Main().Load(); });
    launch.Add({LaunchOrder::LabelValues}, "LabelValues", [] { LabelValues::Load(); });
    launch.Add({LaunchOrder::Integrations}, "ServiceIntegration.StartAll", [] { ServiceIntegration::StartAll(); });
    launch.Add({LaunchOrder::Pages}, "Pages", [] { PageSwitcher::Current().HideAll(); });
    launch.Add({LaunchOrder::Pages}, "UI refresh", [] {
        // Once per process: colour-scheme targets follow every refresh, and a new language
        // refreshes everything.
        static bool hooked = false;
        if (hooked)
            return;
        hooked = true;
        OnRefreshAllUI().Add([] { TintScheme::RefreshTargets(); });
        TextTable::OnLanguageChanged().Add([] { RefreshAllUI(); });
    });
    // The game settings are loaded before the steps: the device vibrates as the player left it.
    launch.Add({LaunchOrder::StartUp}, "Vibration", [] { HapticSettings::Apply(); });
}

} // namespace Platform
