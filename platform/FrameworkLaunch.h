#pragma once

// The framework's own launch steps: the save container "Player" is read first of all, the
// label values' loaders run at launch order -1000, the integrations start at -900, and at -99
// the pages are hidden and the UI refresh is hooked up (colour schemes, a new language); at
// 1000 the stored vibration setting is applied.
namespace Platform {

class LaunchSequence;

void RegisterFrameworkLaunchSteps(LaunchSequence& launch);

} // namespace Platform
