/*
 * Runs the start-up through the process-wide launch sequence, scheduler and frame loop, so the
 * object itself keeps only its options. Construction starts the launch, frames carry it on, and
 * ending it takes an explicit Quit, since destruction does not call it.
 */
#include "app/GameLaunch.h"

#include "board/LevelContent.h"
#include "meta/InitialPoint.h"
#include "meta/Launcher.h"
#include "meta/MetaLaunch.h"
#include "online/OnlineLaunch.h"
#include "platform/FrameLoop.h"
#include "platform/FrameworkLaunch.h"
#include "platform/GlobalScheduler.h"
#include "platform/LaunchOrder.h"

namespace Pindlewood {

void RegisterLaunchSteps(Platform::LaunchSequence& launch, std::optional<std::string> settingsKey) {
    Platform::RegisterFrameworkLaunchSteps(launch);
    launch.Add({Platform::LaunchOrder::Storages}, "LevelContent storage",
               [] { KMatchThree::Core::LevelContent::storage().Load(); });
    KMatchThree::RegisterMetaLaunchSteps(launch, std::move(settingsKey));
    RegisterOnlineLaunchSteps(launch);
}

GameLaunch::GameLaunch(Options options) : options(std::move(options)) {
    auto& launch = Platform::LaunchSequence::Current();
    // Reads the member, because the parameter of the same name has already been moved from.
    RegisterLaunchSteps(launch, this->options.settingsKey);
    Platform::GlobalScheduler::Update().Start(launch.Run());
}

void GameLaunch::Frame() { Platform::FrameLoop::Step(); }

bool GameLaunch::IsReady() const { return KMatchThree::Launcher::IsLaunched() && KMatchThree::InitialPoint::IsLevelsLoaded(); }

bool GameLaunch::RunUntilReady() {
    // Readiness is tested before each frame: a finished launch steps none, and a limit of 600
    // steps at most 600.
    for (int frame = 0; frame < options.maxFrames && !IsReady(); ++frame)
        Frame();
    // Asked again because the last permitted frame may have completed the launch.
    return IsReady();
}

void GameLaunch::Quit() {
    Platform::FrameLoop::Quit();
    Platform::LaunchSequence::Current().Unload();
}

} // namespace Pindlewood
