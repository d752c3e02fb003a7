#pragma once

// The online layer's part of the launch: the online settings are read with the integrations
// (-900), before anything asks the game server or loads the account.
namespace Platform {
class LaunchSequence;
}

void RegisterOnlineLaunchSteps(Platform::LaunchSequence& launch);
