/*
 * Drives coroutine routines one frame at a time. Step first deals with what the last pause left, a
 * nested routine or a wait, and RunBody then resumes the body until something holds the step back.
 * Both reach the coroutine through Resume, which MoveNext and MoveNextRaising call directly,
 * without running nested routines or testing waits. A per-thread depth, set by the two scope
 * classes, tells Step and RunBody to drop waits during a run to completion.
 */
#include "utility/Routine.h"

#include "utility/Errors.h"
#include "utility/IClock.h"
#include "utility/RoutineCompletion.h"

namespace Kovrel {

namespace {

// How many runs to completion are stepping on this thread right now.
thread_local int completionDepth = 0;

// Time read from a clock is a sum of frame steps; the tolerance lets sixty steps of 1/60 s make
// one second however the sum rounds.
constexpr double SecondsTolerance = 1e-9;

// A static empty value, so LastValue can return a reference even when there is no routine.
const std::any& NoValue() {
    static const std::any none;
    return none;
}

} // namespace

// A depth rather than a flag, so the end of an inner completion does not end the outer one.
Routine::CompletionScope::CompletionScope() {
    ++completionDepth;
}
Routine::CompletionScope::~CompletionScope() {
    --completionDepth;
}

// Sets the depth aside and restores it on exit: inside a completion of depth 2, the scheduler's
// steps see 0, and afterwards it is 2 again.
Routine::FrameScope::FrameScope() : saved(completionDepth) {
    completionDepth = 0;
}
Routine::FrameScope::~FrameScope() {
    completionDepth = saved;
}

bool Routine::InCompletion() noexcept {
    return completionDepth > 0;
}

// True means the routine is still held back. A 1 second wait started at 2.0 holds at 2.5, since
// 0.5 is less than 1.
bool Routine::promise_type::ActiveWait::Holds() const {
    switch (kind) {
    case Kind::Seconds:
        return clock->Now() - start + SecondsTolerance < seconds;
    case Kind::Until:
        return !condition();
    case Kind::While:
        return condition();
    }
    return false;
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(WaitForSeconds w) {
    wait.kind = ActiveWait::Kind::Seconds;
    wait.clock = w.clock;
    wait.seconds = w.seconds;
    wait.start = w.clock->Now();
    return Pause(YieldKind::Wait);
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(WaitUntil w) {
    // Thrown while the body evaluates its co_yield, so the error arises inside the routine, which
    // can catch it there.
    if (!w.condition) throw NullReferenceError("condition");
    wait.kind = ActiveWait::Kind::Until;
    wait.condition = std::move(w.condition);
    return Pause(YieldKind::Wait);
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(WaitWhile w) {
    if (!w.condition) throw NullReferenceError("condition");
    wait.kind = ActiveWait::Kind::While;
    wait.condition = std::move(w.condition);
    return Pause(YieldKind::Wait);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

void Routine::Destroy() noexcept {
    if (!handle) return;
    // The nested routine goes first, so guards unwind from the innermost routine outwards.
    handle.promise().ClearPause();
    std::exchange(handle, {}).destroy();
}

const std::any& Routine::LastValue() const noexcept {
    return handle ? handle.promise().lastValue : NoValue();
}

Routine::YieldKind Routine::Current() const noexcept {
    return handle ? handle.promise().kind : YieldKind::None;
}

Routine* Routine::Nested() const noexcept {
    return handle && handle.promise().kind == YieldKind::Nested ? handle.promise().nested : nullptr;
}

bool Routine::MoveNext() {
    return Resume(nullptr);
}

bool Routine::MoveNextRaising(std::exception_ptr error) {
    if (!error) throw NullReferenceError("error");
    return Resume(std::move(error));
}

// Drops the previous pause before resuming, which destroys an owned nested routine; LastValue is
// kept.
bool Routine::Resume(std::exception_ptr raise) {
    if (IsDone()) return false;
    promise_type& promise = handle.promise();
    if (promise.running) throw InvalidOperationError("The routine is already running");
    promise.ClearPause();
    promise.raised = std::move(raise);
    promise.running = true;
    handle.resume();
    promise.running = false;
    // An error that escaped the body was stored by the promise, and the coroutine is then done.
    // Taking it out of the promise means it is raised to the caller just once.
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
    return !handle.done();
}

bool Routine::Step() {
    if (IsDone()) return false;
    promise_type& promise = handle.promise();
    if (promise.running) throw InvalidOperationError("The routine is already running");
    std::exception_ptr failure;
    // When the nested routine ends in this step, control falls through to RunBody, so the parent
    // goes on without losing a frame.
    if (promise.kind == YieldKind::Nested && promise.nested && !promise.nested->IsDone()) {
        try {
            if (promise.nested->Step()) return true;
        } catch (...) {
            // Kept instead of rethrown, so that RunBody can raise it inside the body, at the
            // co_yield that paused.
            failure = std::current_exception();
        }
    } else if (promise.kind == YieldKind::Wait && !InCompletion()) {
        try {
            if (promise.wait.Holds()) return true;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    return RunBody(std::move(failure));
}

// Resumes the body, and the routines it yields, until something holds this step back.
bool Routine::RunBody(std::exception_ptr failure) {
    for (;;) {
        bool more = failure ? Resume(std::exchange(failure, nullptr)) : Resume(nullptr);
        if (!more) return false;
        promise_type& promise = handle.promise();
        switch (promise.kind) {
        case YieldKind::Wait:
            if (InCompletion()) continue;
            // Returns without testing the clock, so even a wait of 0 seconds gives one frame back.
            // Waits on a condition are tested at once below.
            if (promise.wait.kind == promise_type::ActiveWait::Kind::Seconds) return true;
            try {
                if (promise.wait.Holds()) return true;
            } catch (...) {
                failure = std::current_exception();
            }
            continue;
        case YieldKind::Nested:
            // A missing or finished routine costs no frame; the body is resumed straight away.
            if (!promise.nested || promise.nested->IsDone()) continue;
            try {
                if (promise.nested->Step()) return true;
            } catch (...) {
                failure = std::current_exception();
            }
            continue;
        // A plain frame or a yielded value ends the step.
        default:
            return true;
        }
    }
}

void Routine::RunToEnd() {
    if (IsDone()) return;
    Routine completion = Extensions::ExtensionsIEnumerator::Complete(*this);
    // The result is not looked at, so the completion has to finish within this single step. An
    // error it lets out reaches the caller.
    completion.Step();
}

} // namespace Kovrel
