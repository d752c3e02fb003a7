/*
 * Looks up the storage's default SimpleChip when the generator joins a space and keeps one design
 * of it, which is handed out for each chip requested.
 */
#include "board/DefaultChipGenerator.h"

#include "board/ChipGeneratorController.h"
#include "board/ContentInfo.h"
#include "board/Level.h"
#include "board/SimpleChip.h"
#include "board/SlotInfo.h"
#include "utility/KDebug.h"

namespace KMatchThree::Core {

// Rows count from 0, so at height 9 only y = 8 matches.
bool DefaultChipGenerator::IsSuitableForNewSlot(const Level& level, const SlotInfo& slotInfo) const {
    return slotInfo.coordinate.y + 1 == level.height();
}

void DefaultChipGenerator::OnAddToSpace(Platform::PlaySpace& space) {
    ChipGenerator::OnAddToSpace(space);
    if (auto plain = storage().GetDefaultItem<SimpleChip>()) {
        defaultChipInfo = std::make_shared<ContentInfo>(plain);
        return;
    }
    // A design from an earlier placement must not outlive its chip. The flag on the controller
    // limits the error to one per controller; without a controller, each placement logs it.
    defaultChipInfo.reset();
    auto registered = controller();
    if (registered && registered->missingDefaultChipReported)
        return;
    if (registered)
        registered->missingDefaultChipReported = true;
    Kovrel::KDebug::Log::Error("DefaultChipGenerator: the content storage \"" + storage().Name() +
                               "\" has no default SimpleChip; the default generators make no chips.");
}

} // namespace KMatchThree::Core
