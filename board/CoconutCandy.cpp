/*
 * Sets the universal colour before the base joining steps, which therefore already see it.
 */
#include "board/CoconutCandy.h"

namespace KMatchThree::Core {

void CoconutCandy::OnAddToSpace(Platform::PlaySpace& space) {
    SetColorInfo(ItemColorInfo::Universal);
    WhiteChip::OnAddToSpace(space);
}

} // namespace KMatchThree::Core
