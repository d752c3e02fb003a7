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
// (a content's destroying sequence, for one) holds a ticket meanwhile. Taking a ticket marks the
// pool dirty, so that gravity runs again after the pass. One pool per field, an argument of the
// field context. Main thread only.
namespace KMatchThree::Core {

class MatchingPool : public std::enable_shared_from_this<MatchingPool> {
    struct Record {
        bool open = false;
    };

public:
    inline static const char* const NotOpenError =
        "The pool is not open. You can use the pool only during the MatchingTask";

    // A taken ticket: returned when disposed or destroyed (a routine stopped half-way gives its
    // ticket back). Move-only; a moved-from or disposed ticket holds nothing.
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

    // A ticket; outside a pass an invalid-operation error with NotOpenError.
    Ticket Use();

    // Opens a pass: the pool takes tickets and starts clean.
    void Open();
    // Ends the pass; tickets still out come back as usual.
    void Close() { open = false; }
    bool IsOpen() const { return open; }
    // Whether a ticket was taken since the pass opened.
    bool IsDirty() const { return dirty; }
    void SetDirty(bool value) { dirty = value; }
    std::size_t OpenTickets() const { return taken.size(); }
    // Waits until no ticket is out (at once when none is).
    Kovrel::Routine WaitForTickets();

private:
    static Kovrel::Routine WaitForTicketsOf(std::shared_ptr<MatchingPool> self);
    void Return(const std::shared_ptr<Record>& record);

    bool open = false;
    bool dirty = false;
    std::vector<std::shared_ptr<Record>> taken;
    std::vector<std::shared_ptr<Record>> returned;
};

} // namespace KMatchThree::Core
