#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A list of handlers raised in the order they were added. It starts empty, so raising it needs no
// test; raising walks a snapshot, so handlers may add or remove handlers (themselves included)
// while it is raised, and those changes take effect from the next raise.
namespace Kovrel {

// The token of one added handler; removing by token is how listeners detach themselves.
using EventToken = std::uint64_t;

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) {
        EventToken token = ++lastToken;
        handlers.emplace_back(token, std::move(handler));
        return token;
    }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    bool Remove(EventToken token) {
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            if (it->first == token) {
                handlers.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { handlers.clear(); }
    std::size_t Count() const { return handlers.size(); }

    void Raise(Args... args) const {
        auto snapshot = handlers;
        for (auto& entry : snapshot)
            entry.second(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    std::vector<std::pair<EventToken, Handler>> handlers;
    EventToken lastToken = 0;
};

// A handler added for as long as this lives: a routine that listens while it runs takes its
// handler off however it ends (stopped half-way included). It keeps the event's owner alive
// meanwhile. Move-only.
template <class... Args> class ScopedHandler {
public:
    ScopedHandler() = default;
    ScopedHandler(std::shared_ptr<const void> owner, Event<Args...>& event, typename Event<Args...>::Handler handler)
        : owner(std::move(owner)), event(&event), token(event.Add(std::move(handler))) {}
    ScopedHandler(ScopedHandler&& other) noexcept
        : owner(std::move(other.owner)), event(std::exchange(other.event, nullptr)), token(other.token) {}
    ScopedHandler& operator=(ScopedHandler&& other) noexcept {
        if (this != &other) {
            Remove();
            owner = std::move(other.owner);
            event = std::exchange(other.event, nullptr);
            token = other.token;
        }
        return *this;
    }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;
    ~ScopedHandler() { Remove(); }

    // Takes the handler off now; a second call does nothing.
    void Remove() {
        if (auto* held = std::exchange(event, nullptr))
            held->Remove(token);
        owner.reset();
    }

private:
    std::shared_ptr<const void> owner;
    Event<Args...>* event = nullptr;
    EventToken token = 0;
};

} // namespace Kovrel
