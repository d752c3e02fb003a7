#include "platform/RoutineScheduler.h"

#include "utility/Errors.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <utility>

namespace Platform {

RoutineScheduler::~RoutineScheduler() {
    closing = true;
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Kovrel::Routine routine, StartOption option) {
    if (!routine) throw Kovrel::NullReferenceError("routine");
    RoutineHandle handle(nextId++);
    if (closing) return handle;
    Busy busyNow(*this);
    if (option == StartOption::RunToCompletion) {
        try {
            Kovrel::Routine::FrameScope frame;
            routine.RunToEnd();
        } catch (...) {
            Kovrel::KDebug::Log::CurrentException();
        }
        return handle;
    }
    // Kept before its first step, so that the routine can already be stopped from inside it.
    auto entry = std::make_unique<Entry>();
    entry->id = handle.id;
    entry->routine = std::move(routine);
    Entry& started = *entry;
    entries.push_back(std::move(entry));
    StepEntry(started);
    return handle;
}

void RoutineScheduler::Step() {
    Busy busyNow(*this);
    // Routines started during this frame had their first step in Start; they wait for the next.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries[i];
        // A routine that steps its own scheduler is in the middle of its step already.
        if (!entry.dead && !entry.stepping) StepEntry(entry);
    }
}

void RoutineScheduler::StepEntry(Entry& entry) {
    bool alive = false;
    entry.stepping = true;
    try {
        Kovrel::Routine::FrameScope frame;
        alive = entry.routine.Step();
    } catch (...) {
        Kovrel::KDebug::Log::CurrentException();
    }
    entry.stepping = false;
    if (!alive || entry.stopped) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
    entry.dead = true;
    // Destroyed here, under the caller's Busy mark: its guards may start or stop routines.
    Kovrel::Routine finished = std::move(entry.routine);
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    // Entries stay in start order, and handles are numbered in that order.
    auto found = std::lower_bound(
        entries.begin(), entries.end(), handle.id,
        [](const std::unique_ptr<Entry>& entry, std::uint64_t id) { return entry->id < id; });
    if (found == entries.end() || (*found)->id != handle.id || (*found)->dead) return nullptr;
    return found->get();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle);
    return entry && !entry->stopped;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (!entry) return;
    if (entry->stepping) {
        entry->stopped = true;
        return;
    }
    Busy busyNow(*this);
    Finish(*entry);
}

void RoutineScheduler::StopAll() {
    Busy busyNow(*this);
    // Routines that the stopped ones start while they are destroyed are stopped as well.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = *entries[i];
        if (entry.dead) continue;
        if (entry.stepping)
            entry.stopped = true;
        else
            Finish(entry);
    }
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [](const std::unique_ptr<Entry>& entry) { return !entry->dead && !entry->stopped; }));
}

void RoutineScheduler::Compact() {
    std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return entry->dead; });
}

Kovrel::Routine RoutineScheduler::Parallel(std::vector<Kovrel::Routine> routines) {
    for (;;) {
        bool running = false;
        for (Kovrel::Routine& routine : routines)
            if (!routine.IsDone() && routine.Step()) running = true;
        if (!running) co_return;
        co_yield Kovrel::NextFrame{};
    }
}

} // namespace Platform
