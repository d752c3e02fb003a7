/*
 * Registers the meta game's hook, label loaders and launch steps with the sequence; apart from the
 * hook, the work sits in lambdas, so it happens when they are called and not during registration.
 */
#include "meta/MetaLaunch.h"

#include "meta/GameBinder.h"
#include "meta/InitialPoint.h"
#include "meta/Launcher.h"
#include "meta/LifeSystem.h"
#include "meta/PlayerData.h"
#include "meta/StoreLaunch.h"
#include "platform/LabelValues.h"
#include "platform/LaunchOrder.h"

#include <memory>

namespace KMatchThree {

void RegisterMetaLaunchSteps(Platform::LaunchSequence& launch, std::optional<std::string> settingsKey) {
    using Platform::LaunchOrder;
    launch.AddHook(std::make_shared<Launcher>(std::move(settingsKey)));
    Platform::LabelValues::AddLoader("Launcher", [] { Launcher::AddReferences(); });
    Platform::LabelValues::AddLoader("Lives", [] { Kovrel::Features::LifeSystem::AddReferences(); });
    launch.Add({LaunchOrder::PlayerData}, "PlayerData.OnLaunch", [] { Meta::PlayerData::OnLaunch(); });
    // The step keeps a reference to the sequence, which must therefore still exist when the step
    // runs.
    launch.Add({LaunchOrder::Pages}, "GameBinder.Launch", [&launch] { Core::GameBinder::Launch(launch); });
    RegisterStoreLaunchSteps(launch);
    launch.AddRoutine({LaunchOrder::StartUp}, "InitialPoint.Logic", [] { return InitialPoint::Logic(); });
}

} // namespace KMatchThree
