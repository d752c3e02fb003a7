#pragma once

#include <optional>
#include <string>

// The meta game's part of the launch: the launcher hook (game settings before the steps, the
// launched mark after them), the label value "IsLaunched", the player data's step (-899) and the
// start-up routine (1000).
namespace Platform {
class LaunchSequence;
}

namespace KMatchThree {

// A settings key given here (tests, tools) is used instead of the configuration folder's.
void RegisterMetaLaunchSteps(Platform::LaunchSequence& launch, std::optional<std::string> settingsKey = std::nullopt);

} // namespace KMatchThree
