/*
 * Replaces whole files by way of a temporary sibling, and reads them back under a size limit,
 * using POSIX calls directly. A write creates the temporary, fills it, syncs it, renames it over
 * the target and syncs the folder, and that order is what makes it survive a crash. A failure up
 * to and including the rename removes the temporary and returns a logged error. The remaining
 * functions clean up around this: one deletes leftover temporaries by their name prefix, the other
 * renames a damaged file without overwriting anything.
 */
#include "platform/AtomicFile.h"

#include "utility/KDebug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace Platform {

namespace {

namespace fs = std::filesystem;

// The one hook shared by every write. It is returned by reference so that SetStepHook can replace
// it in place, and it is built on first use, so it does not depend on static initialisation order.
std::function<void(AtomicFile::Step, const fs::path&)>& StepHook() {
    static std::function<void(AtomicFile::Step, const fs::path&)> hook;
    return hook;
}

// Reads errno at the moment of the call, so it must run before any other call that could overwrite
// it.
std::string ErrnoText() { return std::strerror(errno); }

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    // Takes over ownership of the descriptor; a negative number stands for one that is already
    // closed.
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    // Safe to repeat: the second call finds -1 and reports success. Write calls it by hand because
    // close can report a late write error, which the destructor would drop.
    bool Close() {
        if (fd < 0)
            return true;
        int result = ::close(fd);
        // Forgotten even when close failed, because the number may already belong to another open
        // file and must not be closed twice.
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

// One write call may accept only part of the data, so the loop drops what was taken and goes on:
// of 10 bytes with 4 accepted, 6 remain. Empty data succeeds at once and yields an empty file.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            // A signal arrived before any byte was taken; the data is unchanged, so the same write
            // is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Builds the failed result; `ok` is left at its default of false.
AtomicFile::Result Fail(const fs::path& path, const std::string& what) {
    AtomicFile::Result result;
    result.error = "Cannot write " + path.string() + ": " + what;
    Kovrel::KDebug::Log::Error(result.error);
    return result;
}

} // namespace

// An empty function turns the hook off, since Write tests it before each call.
void AtomicFile::SetStepHook(std::function<void(Step, const fs::path&)> hook) { StepHook() = std::move(hook); }

AtomicFile::Result AtomicFile::Write(const fs::path& path, std::string_view data, const Options& options) {
    fs::path folder = path.parent_path();
    // A bare file name has no parent path; "." gives the later open of the folder a real name. The
    // temporary must share the target's folder because rename cannot cross file systems.
    if (folder.empty())
        folder = ".";
    // mkstemp gives a name no other writer uses; the final mode is set before the data goes in.
    // RemoveTemporaries knows the pattern.
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp writes the chosen name over the X characters in `pattern`, so `temp` can only be
    // built after this call.
    int raw = ::mkstemp(pattern.data());
    if (raw < 0)
        return Fail(path, "temporary file: " + ErrnoText());
    Descriptor file(raw);
    fs::path temp(pattern);
    auto reached = [&path](Step step) {
        if (auto& hook = StepHook())
            hook(step, path);
    };
    // The error text is composed first, because closing and unlinking may change errno. Only for
    // use before the rename has succeeded, while the temporary still has its own name.
    auto abandon = [&](const std::string& what) {
        std::string why = what + ": " + ErrnoText();
        file.Close();
        ::unlink(temp.c_str());
        return Fail(path, why);
    };
    // mkstemp creates the file for its owner alone. fchmod sets the exact bits without applying
    // the umask, so 0644 stays 0644 even under a umask of 077.
    if (::fchmod(file.Get(), static_cast<mode_t>(options.mode)) != 0)
        return abandon("mode");
    reached(Step::TempCreated);
    if (!WriteAll(file.Get(), data))
        return abandon("write");
    reached(Step::DataWritten);
    // Must come before the rename: otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (::fsync(file.Get()) != 0)
        return abandon("sync");
    // If this fails, abandon closes again, which does nothing because the descriptor is already
    // forgotten.
    if (!file.Close())
        return abandon("close");
    reached(Step::DataSynced);
    // Replaces an existing target in one step: whoever opens the path gets either the old file or
    // the new one.
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return abandon("rename");
    reached(Step::Renamed);
    // The rename itself lasts only once the folder's entry is on disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Trouble with the folder does not fail the write. The new contents are already in place by
    // now, and a failed result promises an untouched target.
    if (dir >= 0) {
        Descriptor folderFile(dir);
        if (::fsync(dir) != 0)
            Kovrel::KDebug::Log::Error("Cannot sync the folder " + folder.string() + ": " + ErrnoText());
    }
    reached(Step::FolderSynced);
    return Result{true, {}};
}

// Checks the size twice, once from the file's status and again while reading. A file of exactly
// maxSize bytes is accepted.
std::optional<std::string> AtomicFile::Read(const fs::path& path, std::size_t maxSize) {
    int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (raw < 0) {
        // A missing file is an ordinary answer and stays out of the log; other reasons are logged.
        if (errno != ENOENT)
            Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": " + ErrnoText());
        return std::nullopt;
    }
    Descriptor file(raw);
    struct stat info {};
    // A folder can be opened for reading too, so the kind is checked. Asking the open descriptor
    // rather than the path ensures that the answer is about the file that will be read.
    if (::fstat(raw, &info) != 0 || !S_ISREG(info.st_mode)) {
        Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": not a regular file");
        return std::nullopt;
    }
    // Refuses an oversized file before any of it is loaded.
    if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
        Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": " + std::to_string(info.st_size) +
                                   " bytes is more than the " + std::to_string(maxSize) + " allowed");
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    // Reads until a call returns 0, the end of the file; shorter reads in between are normal and
    // are simply appended.
    for (;;) {
        ssize_t got = ::read(raw, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": " + ErrnoText());
            return std::nullopt;
        }
        if (got == 0)
            break;
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(got) > maxSize) {
            Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": larger than the " +
                                       std::to_string(maxSize) + " bytes allowed");
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// For "save.ks" the prefix is ".save.ks.tmp-", matching the pattern in Write. The temporary of a
// write still under way would match as well, so call this only between writes. A missing folder
// ends the loop before it starts.
void AtomicFile::RemoveTemporaries(const fs::path& path) {
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    std::error_code error;
    // Names are gathered first and removed afterwards, because it is unspecified whether a
    // directory iterator notices entries deleted during the walk.
    std::vector<fs::path> stale;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (it->path().filename().string().starts_with(prefix))
            stale.push_back(it->path());
    for (auto& file : stale)
        fs::remove(file, error);
}

// Tries "name.bad", then "name.bad2" up to "name.bad999", and gives up when all are taken.
std::optional<fs::path> AtomicFile::SetAside(const fs::path& path) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path target = path;
        target += attempt == 1 ? std::string(".bad") : ".bad" + std::to_string(attempt);
        // Neither way replaces a name that is taken, so nothing set aside before is lost.
        int moved = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        // Some file systems (EINVAL) or kernels (ENOSYS) lack the no-replace rename. A hard link
        // fails with EEXIST on a taken name just the same, so linking and then unlinking the old
        // name keeps the rule.
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS) && ::link(path.c_str(), target.c_str()) == 0)
            moved = ::unlink(path.c_str());
        if (moved == 0) {
            Kovrel::KDebug::Log::Plain("Set the damaged file " + path.string() + " aside as " + target.string());
            return target;
        }
        // Only a taken name is worth another attempt; any other error, such as a missing source,
        // would recur with the next name.
        if (errno != EEXIST) {
            Kovrel::KDebug::Log::Error("Cannot set " + path.string() + " aside: " + ErrnoText());
            return std::nullopt;
        }
    }
    Kovrel::KDebug::Log::Error("Cannot set " + path.string() + " aside: every name is taken");
    return std::nullopt;
}

} // namespace Platform
