#include "utility/RoutineCompletion.h"

#include "utility/DelayedAccess.h"
#include "utility/Errors.h"

#include <utility>
#include <vector>

namespace Kovrel::Extensions::ExtensionsIEnumerator {

namespace {

// The routine that `level` is paused inside and that has not ended yet, if any.
Routine* PausedIn(const Routine& level) {
    Routine* nested = level.Nested();
    return nested && !nested->IsDone() ? nested : nullptr;
}

// One completion, kept as a stack of the levels that are running (the routine, then each routine
// nested in the one below it), so what it yields is only its own pauses.
Routine CompleteWalk(Routine owned, Routine* borrowed, std::shared_ptr<Utilities::DelayedAccess> gate) {
    Routine* root = borrowed ? borrowed : &owned;
    if (!*root) throw NullReferenceError("enumerator");
    std::vector<Routine*> levels{root};
    std::exception_ptr failure;
    while (!levels.empty()) {
        Routine* level = levels.back();
        // A routine paused inside a nested one (by earlier frame steps, or just now) finishes that first.
        if (Routine* nested = PausedIn(*level)) {
            levels.push_back(nested);
            continue;
        }
        bool more = false;
        try {
            Routine::CompletionScope completing;
            more = failure ? level->MoveNextRaising(std::exchange(failure, nullptr)) : level->MoveNext();
        } catch (...) {
            // The failure is raised in the routine that yielded the failed one; the outermost
            // routine's failure leaves the completion.
            levels.pop_back();
            if (levels.empty()) throw;
            failure = std::current_exception();
            continue;
        }
        if (!more) {
            levels.pop_back();
            if (levels.empty()) break;
        } else if (PausedIn(*level)) {
            continue;
        }
        if (gate && gate->GetAccess()) co_yield NextFrame{};
    }
}

} // namespace

Routine Complete(Routine&& enumerator, std::shared_ptr<Utilities::DelayedAccess> delayedAccess) {
    return CompleteWalk(std::move(enumerator), nullptr, std::move(delayedAccess));
}

Routine Complete(Routine& enumerator, std::shared_ptr<Utilities::DelayedAccess> delayedAccess) {
    return CompleteWalk(Routine(), &enumerator, std::move(delayedAccess));
}

} // namespace Kovrel::Extensions::ExtensionsIEnumerator
