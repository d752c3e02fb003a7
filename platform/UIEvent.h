#pragma once

#include "utility/Event.h"

#include <cstddef>
#include <functional>
#include <utility>

// A UI event without arguments (a button's click, a rectangle's change). Listeners are added one
// by one and removed all at once: UI code that takes over an event clears it first and then adds
// its own listener, so a listener is never left behind by someone who forgot its token.
namespace Platform {

class UIEvent {
public:
    void AddListener(std::function<void()> listener) { listeners.Add(std::move(listener)); }
    void RemoveAllListeners() { listeners.Clear(); }
    std::size_t ListenerCount() const { return listeners.Count(); }

    // Calls the listeners in the order they were added, over a snapshot.
    void Invoke() const { listeners.Raise(); }

private:
    Kovrel::Event<> listeners;
};

} // namespace Platform
