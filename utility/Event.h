#pragma once

#include <cstdint>
#include <functional>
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

} // namespace Kovrel
