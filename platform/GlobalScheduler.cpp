/*
 * Keeps one scheduler in a function-local static, built on the first Update call.
 */
#include "platform/GlobalScheduler.h"

namespace Platform {

RoutineScheduler& GlobalScheduler::Update() {
    static RoutineScheduler scheduler;
    return scheduler;
}

void GlobalScheduler::Reset() { Update().StopAll(); }

} // namespace Platform
