/*
 * Collects launch steps and start-up hooks and plays them back as one routine. Run takes the steps
 * in sorted order and yields them one at a time, each wrapped in Guarded, so a throw ends only the
 * step it came from. Plain actions travel the same path as routines, by way of an empty routine.
 */
#include "platform/LaunchOrder.h"

#include "utility/KDebug.h"

#include <algorithm>
#include <exception>

namespace Platform {

void LaunchSequence::AddRoutine(LaunchOrder order, std::string name, RoutineStep step) {
    steps.push_back(Step{order.value, std::move(name), std::move(step)});
}

void LaunchSequence::Add(LaunchOrder order, std::string name, Action step) {
    // The action runs while Guarded makes the routine, so its exception is logged under the step's
    // name; the empty result leaves nothing to wait for.
    AddRoutine(order, std::move(name), [step = std::move(step)]() -> Kovrel::Routine {
        step();
        return {};
    });
}

void LaunchSequence::AddHook(std::shared_ptr<StartupHook> hook) {
    if (hook)
        hooks.push_back(std::move(hook));
}

std::vector<LaunchSequence::Step> LaunchSequence::SortedSteps() const {
    auto sorted = steps;
    // Stability keeps the adding order among equals: steps added with orders 0, -1000, 0 run as
    // second, first, third.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    return sorted;
}

std::vector<std::string> LaunchSequence::StepNames() const {
    std::vector<std::string> names;
    for (auto& step : SortedSteps())
        names.push_back(step.name);
    return names;
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// pause.
Kovrel::Routine LaunchSequence::Guarded(std::string what, std::function<Kovrel::Routine()> make) {
    Kovrel::Routine routine;
    try {
        routine = make();
        if (routine)
            co_yield routine;
    } catch (...) {
        Kovrel::KDebug::Log::Error("Launch: " + what + " failed");
        Kovrel::KDebug::Log::CurrentException();
    }
}

Kovrel::Routine LaunchSequence::Run() {
    running = true;
    stepsEnded = false;
    // A copy, so a hook added while the launch pauses cannot disturb the loops; it takes no part
    // in this run.
    auto hooksNow = hooks;
    for (auto& hook : hooksNow) {
        try {
            hook->BeforeSceneLoaded();
        } catch (...) {
            Kovrel::KDebug::Log::CurrentException();
        }
    }
    // Each routine is made in a statement of its own: no temporary of the making lives across
    // the pause (g++ 12 destroys such temporaries twice).
    for (auto& hook : hooksNow) {
        Kovrel::Routine pre = Guarded("a start-up hook's pre-load", [hook] { return hook->PreLoad(); });
        co_yield pre;
    }
    // Sorted only after the pre-loads, so steps that hooks add up to then still run; steps added
    // later do not.
    auto sorted = SortedSteps();
    for (auto& step : sorted) {
        Kovrel::Routine run = Guarded("the step " + step.name, step.routine);
        co_yield run;
    }
    stepsEnded = true;
    for (auto& hook : hooksNow) {
        Kovrel::Routine post = Guarded("a start-up hook's post-load", [hook] { return hook->PostLoad(); });
        co_yield post;
    }
    running = false;
}

void LaunchSequence::Unload() { onUnload.Raise(); }

LaunchSequence& LaunchSequence::Current() {
    static LaunchSequence sequence;
    return sequence;
}

} // namespace Platform
