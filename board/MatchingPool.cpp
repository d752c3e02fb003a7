/*
 * Counts the work that holds a matching pass open. Open starts a pass, Use hands out tickets
 * backed by shared records, and a ticket's disposal moves its record from the taken list to the
 * spare one. Wait polls until the taken list is empty, and Dispose ends the pass whether or not it
 * is.
 */
#include "board/MatchingPool.h"

#include "platform/SpaceContext.h"
#include "utility/Errors.h"

#include <algorithm>

namespace KMatchThree::Core {

MatchingPool::Ticket::Ticket(Ticket&& other) noexcept
    : pool(std::move(other.pool)), record(std::exchange(other.record, nullptr)) {}

MatchingPool::Ticket& MatchingPool::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // The ticket held so far goes back first; overwriting it would leave its record in the
        // taken list and Wait would not end.
        Dispose();
        pool = std::move(other.pool);
        record = std::exchange(other.record, nullptr);
    }
    return *this;
}

void MatchingPool::Ticket::Dispose() {
    // Emptying the ticket first makes a second Dispose, or the destructor after it, do nothing.
    auto held = std::exchange(record, nullptr);
    if (!held || !held->open)
        return;
    held->open = false;
    // The pool is held weakly, so a ticket may outlive it and then has nothing to return to.
    if (auto owner = pool.lock())
        owner->Return(held);
}

std::shared_ptr<MatchingPool> MatchingPool::Get(Platform::SpaceContext& context) {
    if (auto pool = context.GetArgument<MatchingPool>())
        return pool;
    auto pool = std::make_shared<MatchingPool>();
    context.SetArgument<MatchingPool>(pool);
    return pool;
}

MatchingPool& MatchingPool::Open() {
    if (open)
        throw Kovrel::InvalidOperationError(AlreadyOpenError);
    open = true;
    dirty = false;
    return *this;
}

void MatchingPool::Dispose() {
    if (!open)
        throw Kovrel::InvalidOperationError(ClosedError);
    open = false;
    dirty = false;
    // A holder that outlived the pass finds its record closed: its return is ignored.
    for (auto& record : tickets)
        record->open = false;
    // Dropped records do not join the spare ones: a late ticket may still point to one, and reuse
    // would make that ticket look open again.
    tickets.clear();
}

MatchingPool::Ticket MatchingPool::Use() {
    if (!open)
        throw Kovrel::InvalidOperationError(NotOpenError);
    std::shared_ptr<Record> record;
    // Spare records were closed on their return, so no earlier ticket still holds them.
    if (!closedtickets.empty()) {
        record = closedtickets.back();
        closedtickets.pop_back();
    } else {
        record = std::make_shared<Record>();
    }
    record->open = true;
    tickets.push_back(record);
    dirty = true;
    return Ticket(weak_from_this(), record);
}

void MatchingPool::Return(const std::shared_ptr<Record>& record) {
    auto found = std::find(tickets.begin(), tickets.end(), record);
    if (found == tickets.end())
        return;
    tickets.erase(found);
    closedtickets.push_back(record);
}

// The coroutine takes a shared pointer as its parameter, which keeps the pool alive while it is
// suspended.
Kovrel::Routine MatchingPool::Wait() { return WaitOf(shared_from_this()); }

Kovrel::Routine MatchingPool::WaitOf(std::shared_ptr<MatchingPool> self) {
    while (!self->tickets.empty())
        co_yield Kovrel::NextFrame{};
}

Kovrel::Routine MatchingPool::WaitOpen() { return WaitOpenOf(shared_from_this()); }

Kovrel::Routine MatchingPool::WaitOpenOf(std::shared_ptr<MatchingPool> self) {
    if (self->open)
        co_return;
    // Counted while the routine waits, however it ends (stopped with its scheduler included).
    struct Pending {
        MatchingPool& pool;
        explicit Pending(MatchingPool& pool) : pool(pool) { ++pool.pendingOpenWaiters; }
        ~Pending() { --pool.pendingOpenWaiters; }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
    } pending(*self);
    // Checked once per frame, so a pass opened and closed between two steps goes unnoticed.
    while (!self->open)
        co_yield Kovrel::NextFrame{};
}

} // namespace KMatchThree::Core
