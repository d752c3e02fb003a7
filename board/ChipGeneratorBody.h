#pragma once

#include "platform/EntityBody.h"
#include "platform/PooledBody.h"

// The body of chip generators. It is pooled like every slot content's body, but a generator's
// body carries no pose of its own to restore: whatever it shows is set again when a generator
// takes it.
namespace KMatchThree::Core {

class ChipGeneratorBody : public Platform::ComponentOf<ChipGeneratorBody, Platform::EntityBody>,
                          public Platform::IPooledBody {
public:
    bool IsPooled() const override { return true; }
    void Rollout() override {}
};

} // namespace KMatchThree::Core
