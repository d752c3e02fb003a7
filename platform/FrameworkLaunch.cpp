#include "platform/FrameworkLaunch.h"

#include "platform/LabelValues.h"
#include "platform/LaunchOrder.h"
#include "platform/SaveContainer.h"

namespace Platform {

void RegisterFrameworkLaunchSteps(LaunchSequence& launch) {
    launch.Add({LaunchOrder::Storages}, "SaveContainer.Player", [] { SaveContainer::Main().Load(); });
    launch.Add({LaunchOrder::LabelValues}, "LabelValues", [] { LabelValues::Load(); });
}

} // namespace Platform
