#pragma once

#include "board/ChipGenerator.h"
#include "board/SlotContentInterfaces.h"

#include <memory>

// The plain generator of the top row: it always makes the default plain chip of the content
// storage (the SimpleChip marked as the default element), in a colour drawn for the level.
namespace KMatchThree::Core {

class ContentInfo;

class DefaultChipGenerator : public ChipGenerator, public IDefaultSlotContent {
public:
    // The design of the default plain chip, made when the generator joins the field; none when
    // the storage has no default SimpleChip.
    std::shared_ptr<ContentInfo> defaultChipInfo;

    // The level editor puts one into every new slot of the top row.
    bool IsSuitableForNewSlot(const Level& level, const SlotInfo& slotInfo) const override;
    std::shared_ptr<ContentInfo> GetNextChipInfo() override { return defaultChipInfo; }
    // The generator steps, then the default chip's design.
    void OnAddToSpace(Platform::PlaySpace& space) override;
};

} // namespace KMatchThree::Core
