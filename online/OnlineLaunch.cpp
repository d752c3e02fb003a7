/*
 * Adds one launch step that loads the online settings from their default path.
 */
#include "online/OnlineLaunch.h"

#include "online/OnlineSettings.h"
#include "platform/LaunchOrder.h"

void RegisterOnlineLaunchSteps(Platform::LaunchSequence& launch) {
    launch.Add({Platform::LaunchOrder::Integrations}, "OnlineSettings", [] { OnlineSettings::Load(); });
}
