#pragma once

#include "app/ApplicationTypes.h"
#include "utility/KDebug.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <memory>
#include <string>
#include <string_view>

#include <stdlib.h>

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

// A scratch folder for harnesses that write files: made once per process and removed at its end,
// held by a pointer that outlives every static. A memory file system where there is one.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path* folder = [] {
        namespace fs = std::filesystem;
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "pindlewood-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        auto* made = new fs::path(pattern);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(ScratchFolder(), error);
        });
        return made;
    }();
    return *folder;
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
