#pragma once

#include "utility/Event.h"

#include <cstddef>
#include <functional>
#include <utility>

// A UI event without arguments (a button's click, a rectangle's change). UI code that takes over
// an event clears it and adds its own listener; code that only listens for a while (a dialogue's
// tap-to-continue) removes its own listener by the token it got, leaving the others in place.
namespace Platform {

class UIEvent {
public:
    using Token = Kovrel::EventToken;

    Token AddListener(std::function<void()> listener) { return listeners.Add(std::move(listener)); }
    // False when no listener has the token (already removed, or never added here).
    bool RemoveListener(Token token) { return listeners.Remove(token); }
    void RemoveAllListeners() { listeners.Clear(); }
    std::size_t ListenerCount() const { return listeners.Count(); }

    // Calls the listeners in the order they were added, over a snapshot.
    void Invoke() const { listeners.Raise(); }

private:
    Kovrel::Event<> listeners;
};

} // namespace Platform
