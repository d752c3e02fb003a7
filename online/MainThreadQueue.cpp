/*
 * Collects work under one lock and runs it from a routine that drains the list, then yields,
 * without end.
 */
#include "online/MainThreadQueue.h"

#include "platform/GlobalScheduler.h"
#include "utility/Routine.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& QueueLock() {
    static std::mutex lock;
    return lock;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

Kovrel::Routine Pump() {
    while (true) {
        MainThreadQueue::Drain();
        co_yield nullptr;
    }
}

Platform::RoutineHandle& PumpHandle() {
    static Platform::RoutineHandle handle;
    return handle;
}

} // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(QueueLock());
    Queue().push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> due;
    {
        // Swapping the list out lets the work run without the lock, so it may call Post itself
        // without deadlock; what it posts waits for the next Drain.
        std::lock_guard lock(QueueLock());
        due.swap(Queue());
    }
    for (auto& work : due)
        work();
}

void MainThreadQueue::EnsurePump() {
    auto& scheduler = Platform::GlobalScheduler::Update();
    // A pump that still runs is left alone, so repeated calls never start a second one.
    if (!scheduler.IsRunning(PumpHandle())) {
        auto pump = Pump();
        PumpHandle() = scheduler.Start(std::move(pump));
    }
}

bool MainThreadQueue::IsPumping() { return Platform::GlobalScheduler::Update().IsRunning(PumpHandle()); }
