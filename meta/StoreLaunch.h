#pragma once

namespace Platform {
class LaunchSequence;
}

// The store's part of the launch: the currencies' label values (-1000) and the catalogue's
// start (0). The purchase integration starts with the other integrations (-900).
namespace KMatchThree {

void RegisterStoreLaunchSteps(Platform::LaunchSequence& launch);

} // namespace KMatchThree
