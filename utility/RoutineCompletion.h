#pragma once

#include "utility/Routine.h"

#include <memory>

namespace Kovrel::Utilities {
class DelayedAccess;
}

namespace Kovrel::Extensions::ExtensionsIEnumerator {

// Runs `enumerator` together with every routine it yields as one flat routine that yields nothing
// but empty pauses; what the routines yield (waits, values) is dropped, never waited for. Without a
// time gate the first step runs everything to the end. With one, the gate is asked after every
// step at every level (and again at a level whose nested routine has just ended), and each time it
// grants access the completion gives the frame back with one pause.
// A missing routine fails with a null-reference error at the first step. The completion owns the
// routine it was given; destroying the completion destroys it.
Routine Complete(Routine&& enumerator, std::shared_ptr<Utilities::DelayedAccess> delayedAccess = nullptr);
// The same over a routine that the caller keeps and must keep alive while the completion runs.
Routine Complete(Routine& enumerator, std::shared_ptr<Utilities::DelayedAccess> delayedAccess = nullptr);

} // namespace Kovrel::Extensions::ExtensionsIEnumerator
