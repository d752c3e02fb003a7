#pragma once

#include <cstdint>

// The engine's own random source, for what only decides how things look (particle seeds). It is
// never the level's generator: nothing that decides play draws from it. Main thread only.
namespace Platform {

class EngineRandom final {
public:
    // A draw over the whole signed 32-bit range.
    static std::int32_t NextInt();
};

} // namespace Platform
