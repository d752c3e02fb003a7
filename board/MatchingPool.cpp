#include "board/MatchingPool.h"

#include "platform/SpaceContext.h"
#include "utility/Errors.h"

#include <algorithm>

namespace KMatchThree::Core {

MatchingPool::Ticket::Ticket(Ticket&& other) noexcept
    : pool(std::move(other.pool)), record(std::exchange(other.record, nullptr)) {}

MatchingPool::Ticket& MatchingPool::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        Dispose();
        pool = std::move(other.pool);
        record = std::exchange(other.record, nullptr);
    }
    return *this;
}

void MatchingPool::Ticket::Dispose() {
    auto held = std::exchange(record, nullptr);
    if (!held || !held->open)
        return;
    held->open = false;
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

MatchingPool::Ticket MatchingPool::Use() {
    if (!open)
        throw Kovrel::InvalidOperationError(NotOpenError);
    std::shared_ptr<Record> record;
    if (!returned.empty()) {
        record = returned.front();
        returned.erase(returned.begin());
    } else {
        record = std::make_shared<Record>();
    }
    record->open = true;
    taken.push_back(record);
    dirty = true;
    return Ticket(weak_from_this(), record);
}

void MatchingPool::Open() {
    open = true;
    dirty = false;
}

void MatchingPool::Return(const std::shared_ptr<Record>& record) {
    auto found = std::find(taken.begin(), taken.end(), record);
    if (found == taken.end())
        return;
    taken.erase(found);
    returned.push_back(record);
}

Kovrel::Routine MatchingPool::WaitForTickets() {
    return WaitForTicketsOf(shared_from_this());
}

Kovrel::Routine MatchingPool::WaitForTicketsOf(std::shared_ptr<MatchingPool> self) {
    auto allBack = [self] { return self->taken.empty(); };
    co_yield Kovrel::WaitUntil(allBack);
}

} // namespace KMatchThree::Core
