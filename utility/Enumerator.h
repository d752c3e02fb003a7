#pragma once

#include "utility/Generator.h"

// Stepped integer ranges for walks that count.
namespace Kovrel::Extensions::Enumerator {

// start, start + step, start + 2·step, ... while the value is not greater than `end`: the end is
// included, so For(0, count, 1) gives count + 1 values. A value that would leave the 32-bit range
// ends the walk; a step of 0 or below never passes `end` by itself, so such a walk goes on as long
// as it is asked.
Sequence<int> For(int start, int end, int step);

} // namespace Kovrel::Extensions::Enumerator
