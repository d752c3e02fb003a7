#pragma once

#include "board/WhiteChip.h"

// The plain coloured chip, the default content of a slot. Its body is the level design's chip
// body when the design names one; the chain and tap rule sets show an overlay sprite on it.
namespace KMatchThree::Core {

class SimpleChip : public WhiteChip, public IColored, public IDefaultSlotContent, public IContentWithOverlay {
public:
    ItemColorInfo colorInfo() const override { return SlotContent::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { SlotContent::SetColorInfo(value); }
    bool IsSuitableForNewSlot(const Level& level, const SlotInfo& slotInfo) const override {
        return WhiteChip::IsSuitableForNewSlot(level, slotInfo);
    }
    // Hands the sprite (none hides the overlay) to the ContentOverlay below the body, when there
    // is one.
    void SetOverlay(const std::shared_ptr<Platform::Sprite>& sprite) override;

    // Takes the level design's chip body name first (when it is not empty).
    std::shared_ptr<Platform::EntityBody> EmitBody() override;
};

} // namespace KMatchThree::Core
