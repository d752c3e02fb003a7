#pragma once

#include <functional>

// Work handed to the main thread by callbacks that arrive on others (the sign-in services'
// continuations): posted from any thread, run in posting order by a routine of the global
// scheduler once per frame. The main thread starts that routine (EnsurePump) before it hands out
// a continuation that may post.
class MainThreadQueue {
public:
    // Any thread.
    static void Post(std::function<void()> work);
    // Main thread: runs what was posted so far.
    static void Drain();
    // Main thread: makes sure the draining routine runs on the global scheduler.
    static void EnsurePump();
    // Whether the draining routine runs (it runs for good once started).
    static bool IsPumping();
};
