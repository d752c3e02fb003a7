#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe writes for the files the game keeps (save data, settings,
// preferences, account files). A write goes to a temporary file in the same folder, is flushed
// to disk, renamed over the target and the folder is flushed too, so after a crash at any moment
// the target holds either its old or its new contents, never a mix. POSIX only; main thread only
// (two writers of one file must not overlap).
namespace Platform {

struct AtomicWriteOptions {
    // The new file's access bits (such as 0600 for account files).
    unsigned mode = 0644;
};

struct AtomicWriteResult {
    bool ok = false;
    // What failed, with the path; empty when the write went through.
    std::string error;
    explicit operator bool() const { return ok; }
};

class AtomicFile {
public:
    // The steps of a write, in order; the test hook is called after each one.
    enum class Step {
        TempCreated,
        DataWritten,
        DataSynced,
        Renamed,
        FolderSynced,
    };

    using Options = AtomicWriteOptions;
    using Result = AtomicWriteResult;

    // Writes the data as the file's whole new contents. On failure the target is untouched and
    // the temporary file is removed; the error is logged and returned.
    static Result Write(const std::filesystem::path& path, std::string_view data, const Options& options = {});
    static Result Write(const std::filesystem::path& path, std::string_view data, unsigned mode) {
        return Write(path, data, Options{mode});
    }

    // The file's whole contents; none when it is missing, unreadable or larger than maxSize
    // (a file that large is damaged; logged).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxSize = DefaultMaxSize);

    // Moves a damaged file out of the way under a name that no other file has
    // ("name.bad", "name.bad2", ...), never replacing one. The new path, or none (logged).
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);

    // Removes the temporary files that writes of this file left when the process died mid-way.
    static void RemoveTemporaries(const std::filesystem::path& path);

    // Called after each step of every write with the target's path (tests kill the process there).
    static void SetStepHook(std::function<void(Step, const std::filesystem::path&)> hook);

    static constexpr std::size_t DefaultMaxSize = 64u << 20;
};

} // namespace Platform
