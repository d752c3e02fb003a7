#pragma once

#include "app/ApplicationTypes.h"
#include "utility/KDebug.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// What every fuzz harness shares: the entry point libFuzzer calls (and the replay program of the
// normal build, over the committed corpus and regression inputs), the one-time set-up of the
// game's types, and a log sink that drops messages (the hub would otherwise hold them).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace PindlewoodFuzz {

class DroppedMessages final : public Kovrel::KDebug::ILogger {
public:
    void OnLogMessage(const Kovrel::KDebug::IMessage&) override {}
};

// Registers the game's types and the log sink, once per process.
inline void SetUpOnce() {
    static bool done = [] {
        Kovrel::KDebug::Log::AddLogger(std::make_shared<DroppedMessages>());
        Pindlewood::RegisterApplicationTypes();
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property of the reader that must hold for every input: a broken one is a finding.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

} // namespace PindlewoodFuzz
