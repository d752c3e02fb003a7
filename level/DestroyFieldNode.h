#pragma once

#include "level/ActionNode.h"

// Kills the pushed field at once (no hiding) and pushes "Output" with an empty list, also without a field.
namespace KMatchThree::Core {

class DestroyFieldNode final : public ActionNode {
public:
    Kovrel::Routine Logic(const Platform::PortValues& args) override;
};

} // namespace KMatchThree::Core
