#pragma once

#include <any>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace Kovrel {

class IClock;

// Yielded to give the frame back: the routine goes on at its next step. `co_yield nullptr` does
// the same.
struct NextFrame {};

// Holds a routine back until `seconds` have passed on `clock`, counted from the step that yields it.
// The wait always gives at least that one frame back; it is first tested at the next step, and the
// routine goes on in the first step at which the time has passed.
struct WaitForSeconds {
    WaitForSeconds(double seconds, const IClock& clock) : seconds(seconds), clock(&clock) {}

    double seconds;
    const IClock* clock;
};

// Holds a routine back until the condition holds. It is tested at once when yielded (a condition
// that already holds costs no frame) and then once per step.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}

    std::function<bool()> condition;
};

// Holds a routine back while the condition holds; tested like WaitUntil.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> condition) : condition(std::move(condition)) {}

    std::function<bool()> condition;
};

// A resumable routine: game logic that takes frames, written as a coroutine that `co_yield`s
//   - `NextFrame{}` or `nullptr`: give the frame back;
//   - a wait (`WaitForSeconds`, `WaitUntil`, `WaitWhile`): give frames back until it is over;
//   - another `Routine` (by value it is owned, an lvalue is run in place and stays readable): the
//     nested routine runs inline, in the same step, until it pauses, and once it ends the parent
//     goes on in that same step, so a chain that never waits ends within one frame;
//   - any other value (a reactor's result, a type, ...): kept as `LastValue()`, costs one frame.
// Making a routine runs nothing. A scheduler (or any driver) calls `Step()` once per frame.
// Destroying a routine destroys its frame and those of the routines nested in it, innermost first,
// so RAII guards inside release what they hold also when a routine is stopped half-way.
// An error thrown in a nested routine is raised again in its parent at the `co_yield` that ran it,
// so the parent's guards unwind; uncaught, it leaves `Step()` to the driver and the routine is done.
// Main thread only; a routine must not be destroyed while it is being stepped.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the body yielded at its last pause.
    enum class YieldKind { None, NextFrame, Wait, Value, Nested };

    // Marks the steps of a run to completion on this thread: routines stepped inside it (by a
    // parallel run, for instance) are not held back by their waits, as the completion drops waits.
    class CompletionScope {
    public:
        CompletionScope();
        ~CompletionScope();
        CompletionScope(const CompletionScope&) = delete;
        CompletionScope& operator=(const CompletionScope&) = delete;
    };
    // Opened by schedulers around the steps they make: a routine that starts from inside a run to
    // completion is not part of it and keeps its waits.
    class FrameScope {
    public:
        FrameScope();
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;

    private:
        int saved;
    };

    // No routine: a missing one. It counts as done.
    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // True when this holds a routine, finished or not.
    explicit operator bool() const noexcept { return static_cast<bool>(handle); }
    bool IsDone() const noexcept { return !handle || handle.done(); }

    // One frame's step: goes on until the routine (or the routine nested in it) pauses, honouring
    // the waits. False once the routine has ended; an error of the routine leaves through here.
    bool Step();
    // Runs the routine and everything it yields to the end at once, dropping waits and values
    // (the completion without a time gate).
    void RunToEnd();

    // The value most recently yielded by this routine's own body; empty when there was none.
    const std::any& LastValue() const noexcept;
    template <class T> const T* LastValueAs() const noexcept { return std::any_cast<T>(&LastValue()); }

    // Plain stepping for drivers that interpret what is yielded themselves (completion, flattening):
    // resumes the body to its next yield, without running nested routines or honouring waits. A
    // nested routine or wait left from a frame step is dropped. False when the body has ended.
    bool MoveNext();
    // Resumes the body by raising `error` at the `co_yield` where it paused (the routine must have
    // been stepped before), as when the nested routine it yielded failed.
    bool MoveNextRaising(std::exception_ptr error);
    YieldKind Current() const noexcept;
    // The routine yielded at the last pause, when it was one (owned or run in place).
    Routine* Nested() const noexcept;

    // True while a run to completion is stepping on this thread (see CompletionScope).
    static bool InCompletion() noexcept;

private:
    explicit Routine(Handle h) : handle(h) {}
    bool Resume(std::exception_ptr raise);
    bool RunBody(std::exception_ptr failure);
    void Destroy() noexcept;

    Handle handle{};
};

struct Routine::promise_type {
    // The wait a routine yielded, while it holds the routine back.
    struct ActiveWait {
        enum class Kind { Seconds, Until, While };
        Kind kind = Kind::Seconds;
        const IClock* clock = nullptr;
        double start = 0.0;
        double seconds = 0.0;
        std::function<bool()> condition;

        bool Holds() const;
    };

    // Runs at every resumption of the body: raises the error of a failed nested routine there.
    struct YieldAwaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const {
            if (promise->raised) std::rethrow_exception(std::exchange(promise->raised, nullptr));
        }
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { error = std::current_exception(); }

    YieldAwaiter yield_value(NextFrame) { return Pause(YieldKind::NextFrame); }
    YieldAwaiter yield_value(std::nullptr_t) { return Pause(YieldKind::NextFrame); }
    YieldAwaiter yield_value(WaitForSeconds wait);
    YieldAwaiter yield_value(WaitUntil wait);
    YieldAwaiter yield_value(WaitWhile wait);
    YieldAwaiter yield_value(Routine&& nested) {
        owned = std::move(nested);
        this->nested = &owned;
        return Pause(YieldKind::Nested);
    }
    YieldAwaiter yield_value(Routine& nested) {
        this->nested = &nested;
        return Pause(YieldKind::Nested);
    }
    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Routine> &&
             !std::is_same_v<std::remove_cvref_t<T>, NextFrame> &&
             !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t>) YieldAwaiter yield_value(T&& value) {
        static_assert(std::is_copy_constructible_v<std::decay_t<T>>, "a yielded value must be copyable");
        lastValue = std::any(std::forward<T>(value));
        return Pause(YieldKind::Value);
    }

    YieldAwaiter Pause(YieldKind yielded) {
        kind = yielded;
        return YieldAwaiter{this};
    }
    // Forgets the last pause; an owned nested routine is destroyed here.
    void ClearPause() noexcept {
        kind = YieldKind::None;
        nested = nullptr;
        owned = Routine();
        wait.condition = nullptr;
    }

    YieldKind kind = YieldKind::None;
    std::any lastValue;
    Routine owned;
    Routine* nested = nullptr;
    ActiveWait wait;
    std::exception_ptr error;
    std::exception_ptr raised;
    bool running = false;
};

} // namespace Kovrel
