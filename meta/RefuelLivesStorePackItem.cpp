/*
 * Refills the lives through the active life system, and counts as already had when they are full
 * or no life system is active.
 */
#include "meta/RefuelLivesStorePackItem.h"

#include "meta/LifeSystem.h"
#include "meta/LifeSystemData.h"
#include "platform/RefreshAllUI.h"

namespace Kovrel::Features {

bool RefuelLivesStorePackItem::Has() const {
    auto lives = LifeSystem::Active();
    // With a lifeCount of 5, counts of 5 and 7 are full and 4 is not.
    return !lives || LifeSystem::data()->count >= lives->lifeCount;
}

void RefuelLivesStorePackItem::Redeem() {
    if (auto lives = LifeSystem::Active())
        lives->SetFull();
    Platform::RefreshAllUI();
}

} // namespace Kovrel::Features
