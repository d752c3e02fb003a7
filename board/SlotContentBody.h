#pragma once

#include "platform/EntityBody.h"
#include "platform/PooledBody.h"

// The body of every slot content unless a kind names another. It is pooled: a killed content
// gives it back, and when the pool hands it out again it starts in its initial pose (its clip
// player stopped and posed at the first frame of "Awake").
namespace KMatchThree::Core {

class SlotContentBody : public Platform::ComponentOf<SlotContentBody, Platform::EntityBody>,
                        public Platform::IPooledBody {
public:
    bool IsPooled() const override { return true; }
    // A body without a clip player is left as it is.
    void Rollout() override;
};

} // namespace KMatchThree::Core
