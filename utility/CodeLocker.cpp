/*
 * Keeps a busy flag whose mutex is held only while the flag is read or written, not while it is
 * taken, so a thread waiting in Lock does not block Unlock.
 */
#include "utility/CodeLocker.h"

#include <chrono>
#include <thread>

namespace Kovrel::Utilities {

bool CodeLocker::Locked() const {
    std::lock_guard guard(locker);
    return locked;
}

void CodeLocker::SetLocked(bool value) {
    std::lock_guard guard(locker);
    locked = value;
}

bool CodeLocker::TryLock() {
    std::lock_guard guard(locker);
    // Test and set share one guard; apart, two threads could both find the flag free.
    if (locked) return false;
    locked = true;
    return true;
}

CodeLocker& CodeLocker::Lock() {
    while (!TryLock())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *this;
}

void CodeLocker::Unlock() {
    SetLocked(false);
}

} // namespace Kovrel::Utilities
