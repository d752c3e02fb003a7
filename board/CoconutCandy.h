#pragma once

#include "board/WhiteChip.h"

// A chip of every colour: it takes the universal colour when it joins the field, so it matches
// with any chip.
namespace KMatchThree::Core {

class CoconutCandy : public WhiteChip, public IColored {
public:
    ItemColorInfo colorInfo() const override { return SlotContent::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { SlotContent::SetColorInfo(value); }
    void OnAddToSpace(Platform::PlaySpace& space) override;
};

} // namespace KMatchThree::Core
