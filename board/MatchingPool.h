#pragma once

#include "utility/Routine.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform {
class SpaceContext;
}

// What keeps a matching pass open: the matching task opens the pool, runs the rule set's
// matching and waits until every ticket is back; whatever the pass sets off that takes frames
// (a content's destroying sequence, a mix, a bomb set off by the player) holds a ticket
// meanwhile. Taking a ticket marks the pass dirty, so that gravity runs again after it. The pool
// is open only inside the matching task. One pool per field, an argument of the field context.
// Main thread only.
namespace KMatchThree::Core {

class MatchingPool : public std::enable_shared_from_this<MatchingPool> {
    struct Record {
        bool open = false;
    };

public:
    inline static const char* const NotOpenError =
        "The pool is not open. You can use the pool only during the MatchingTask";
    inline static const char* const AlreadyOpenError = "The pool is already open";
    inline static const char* const ClosedError = "The pool is not open";

    // A taken ticket: returned when disposed or destroyed (a routine stopped half-way gives its
    // ticket back). Move-only; a moved-from or disposed ticket holds nothing, and a ticket that
    // outlived the pass it was taken in is ignored when it comes back.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket() { Dispose(); }

        bool IsOpen() const { return record && record->open; }
        void Dispose();

    private:
        friend class MatchingPool;
        Ticket(std::weak_ptr<MatchingPool> pool, std::shared_ptr<Record> record)
            : pool(std::move(pool)), record(std::move(record)) {}

        std::weak_ptr<MatchingPool> pool;
        std::shared_ptr<Record> record;
    };

    // The pool of the context (the field context), made and stored there on first use.
    static std::shared_ptr<MatchingPool> Get(Platform::SpaceContext& context);

    // Opens a pass that starts clean and returns the pool; AlreadyOpenError when it is open.
    MatchingPool& Open();
    // Ends the pass: the pool is closed and clean, and tickets still out are dropped (their
    // return is ignored and their records are not reused). ClosedError when it is closed.
    void Dispose();
    // The same as Dispose.
    void Close() { Dispose(); }
    bool IsOpen() const { return open; }

    // A ticket (a returned record reused first) that marks the pass dirty; outside a pass an
    // invalid-operation error with NotOpenError.
    Ticket Use();

    // Open, and a ticket was taken since it opened.
    bool IsDirty() const { return open && dirty; }
    // No ticket is out.
    bool IsEmpty() const { return tickets.empty(); }
    std::size_t OpenTickets() const { return tickets.size(); }

    // Ends in the first step in which no ticket is out (at once when none is).
    Kovrel::Routine Wait();
    // Ends in the first step in which the pool is open (at once when it is). While it waits it
    // counts as pending, and the matching task keeps an opened pass going until no waiter is
    // pending, so one that queued the matching task always gets its step inside the pass.
    Kovrel::Routine WaitOpen();
    // How many WaitOpen routines are waiting.
    int PendingOpenWaiters() const { return pendingOpenWaiters; }

private:
    static Kovrel::Routine WaitOf(std::shared_ptr<MatchingPool> self);
    static Kovrel::Routine WaitOpenOf(std::shared_ptr<MatchingPool> self);
    void Return(const std::shared_ptr<Record>& record);

    bool open = false;
    bool dirty = false;
    int pendingOpenWaiters = 0;
    std::vector<std::shared_ptr<Record>> tickets;
    std::vector<std::shared_ptr<Record>> closedtickets;
};

} // namespace KMatchThree::Core
