/*
 * Hands over the store's start-up work as two callables, one to the label values and one to the
 * launch sequence, and leaves it to them when each runs.
 */
#include "meta/StoreLaunch.h"

#include "meta/Currency.h"
#include "meta/StoreItem.h"
#include "platform/LabelValues.h"
#include "platform/LaunchOrder.h"

namespace KMatchThree {

void RegisterStoreLaunchSteps(Platform::LaunchSequence& launch) {
    Platform::LabelValues::AddLoader("Currency", [] { Kovrel::Store::Currency::AddReferences(); });
    launch.Add({Platform::LaunchOrder::Store}, "StoreItem.InitializeOnLoad", [] { Kovrel::Store::StoreItem::InitializeOnLoad(); });
}

} // namespace KMatchThree
