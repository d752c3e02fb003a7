#pragma once

#include "level/FieldEventNode.h"

// Pushes "Output" with [field] each time a registered field's gameplay starts its level
// (onLevelStart). The handler stays for the field's life.
namespace KMatchThree::Core {

class OnFieldStartNode final : public FieldEventNode {
protected:
    void RegisterEvent(const std::shared_ptr<Field>& field) override;
};

} // namespace KMatchThree::Core
