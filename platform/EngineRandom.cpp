/*
 * Draws from one Mersenne Twister, seeded from std::random_device at the first call and kept for
 * the rest of the process.
 */
#include "platform/EngineRandom.h"

#include <limits>
#include <random>

namespace Platform {

std::int32_t EngineRandom::NextInt() {
    static std::mt19937 source{std::random_device{}()};
    std::uniform_int_distribution<std::int32_t> range(std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max());
    return range(source);
}

} // namespace Platform
