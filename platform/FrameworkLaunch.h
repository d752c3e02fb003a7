#pragma once

// The framework's own launch steps: the save container "Player" is read first of all, and the
// label values' loaders run at launch order -1000.
namespace Platform {

class LaunchSequence;

void RegisterFrameworkLaunchSteps(LaunchSequence& launch);

} // namespace Platform
