#pragma once

#include "utility/Event.h"

#include <functional>
#include <vector>

// Adds a handler to a long-lived event and gives the call that takes it off again: the front ends
// listen to the game-server client while enabled.
template <class... Args, class Handler>
std::function<void()> Listen(Kovrel::Event<Args...>& event, Handler handler) {
    auto token = event.Add(std::move(handler));
    return [&event, token] { event.Remove(token); };
}

inline void StopListening(std::vector<std::function<void()>>& unlisten) {
    for (auto& remove : unlisten)
        remove();
    unlisten.clear();
}
