#include "utility/Enumerator.h"

#include <cstdint>
#include <limits>

namespace Kovrel::Extensions::Enumerator {

namespace {

Generator<int> ForWalk(int start, int end, int step) {
    // Counted wide, so a range near the 32-bit limits ends instead of wrapping around.
    for (std::int64_t value = start; value <= end; value += step) {
        if (value < std::numeric_limits<int>::min()) co_return;
        co_yield static_cast<int>(value);
    }
}

} // namespace

Sequence<int> For(int start, int end, int step) {
    return Sequence<int>([start, end, step] { return ForWalk(start, end, step); });
}

} // namespace Kovrel::Extensions::Enumerator
