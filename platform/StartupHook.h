#pragma once

#include "utility/Routine.h"

// Code that the launch runs around its ordered steps: BeforeSceneLoaded first of all, PreLoad
// before the steps and PostLoad after them; the launch waits for each routine to end. Hooks run in
// the order in which they were added to the launch sequence.
namespace Platform {

class StartupHook {
public:
    virtual ~StartupHook() = default;

    virtual void BeforeSceneLoaded() {}
    // A missing routine (the default) has nothing to wait for.
    virtual Kovrel::Routine PreLoad() { return {}; }
    virtual Kovrel::Routine PostLoad() { return {}; }
};

} // namespace Platform
