#pragma once

#include "utility/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Names one routine started on a scheduler; an empty handle names none.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t id) : id(id) {}

    std::uint64_t id = 0;
};

// Runs resumable routines: each is stepped once per frame, in the order in which they were started,
// by whoever owns the scheduler (the game's global loop, a space, a field) calling Step. A routine
// that fails is logged through the log hub and dropped; the others go on. Stopping a routine, or
// destroying the scheduler, destroys the routine's frame, so its guards release what they hold;
// destroy a scheduler before the objects its routines use. Main thread only; a scheduler must not
// be destroyed from inside one of its own steps.
class RoutineScheduler final {
public:
    enum class StartOption {
        // The first step runs inside Start; the next ones with the following frames.
        Default,
        // The routine, with every routine it yields, runs to its end inside Start; its waits and
        // values are dropped.
        RunToCompletion,
    };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine (a missing one is a null-reference error). A routine started while the
    // scheduler is stepping has its first step inside Start all the same and is next stepped in the
    // following frame. A routine that ends within its first step is never kept. While the
    // scheduler is being destroyed nothing starts: the routine is dropped unstepped.
    RoutineHandle Start(Kovrel::Routine routine, StartOption option = StartOption::Default);
    // One frame: steps every routine that was running when the frame began, in start order. Called
    // from inside one of its routines, it steps the others.
    void Step();

    bool IsRunning(RoutineHandle handle) const;
    // Destroys the routine. A routine stopped from inside its own step finishes that step (up to
    // its next pause) and is destroyed when the step returns.
    void Stop(RoutineHandle handle);
    void StopAll();
    std::size_t Count() const;

    // One routine that steps all `routines` once per step, in list order, and ends when all have
    // ended; an error of one of them leaves it (and destroys the others).
    static Kovrel::Routine Parallel(std::vector<Kovrel::Routine> routines);

private:
    struct Entry {
        std::uint64_t id = 0;
        Kovrel::Routine routine;
        bool stepping = false;
        bool stopped = false;
        bool dead = false;
    };

    // Marks a stretch in which entries may be added or marked but must not move.
    class Busy {
    public:
        explicit Busy(RoutineScheduler& owner) : owner(owner) { ++owner.busy; }
        ~Busy() {
            if (--owner.busy == 0) owner.Compact();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        RoutineScheduler& owner;
    };

    void StepEntry(Entry& entry);
    void Finish(Entry& entry);
    Entry* Find(RoutineHandle handle) const;
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t nextId = 1;
    int busy = 0;
    bool closing = false;
};

} // namespace Platform
