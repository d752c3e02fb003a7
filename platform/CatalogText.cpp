/*
 * Reads text files below one root folder and refuses whatever would lead out of it. Names are
 * checked twice: Resolve judges the text of the name without touching the disk, then
 * RealPathInside follows symbolic links and compares the real locations. Reading, testing for
 * existence and listing all apply the second check. The root is shared state, so changing it
 * affects every later call.
 */
#include "platform/CatalogText.h"

#include "platform/SafePath.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <fstream>

#ifndef PINDLEWOOD_CATALOGUE_DIR
// The build may define this folder itself; otherwise it is "data", relative to the working
// directory.
#define PINDLEWOOD_CATALOGUE_DIR "data"
#endif

namespace Platform {

namespace fs = std::filesystem;

namespace {

bool HasControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        // Without the cast, a signed char would make the bytes of UTF-8 letters negative, and so
        // less than 0x20.
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Whether `path` lies inside `root` (both real paths).
bool IsInside(const fs::path& path, const fs::path& root) {
    // Compares whole path components, not characters: "/a/data2" is not inside "/a/data", though
    // the text begins alike. Reaching the root's end means that all of its parts matched.
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

// The real path of an existing file, when it stays inside the catalogue; a symbolic link that
// leads out of it is refused (and logged).
std::optional<fs::path> RealPathInside(const fs::path& path, const std::string& shown) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error)
        return std::nullopt;
    // The root is resolved too; if it were itself reached through a link, no real path would ever
    // match it.
    fs::path root = fs::canonical(CatalogText::Root(), error);
    if (error || !IsInside(real, root)) {
        Kovrel::KDebug::Log::Error("The catalogue refuses the file \"" + shown + "\": it leads outside the catalogue, to " +
                                   real.string());
        return std::nullopt;
    }
    return real;
}

} // namespace

// Holds the root for the whole process, set to the default on first use.
fs::path& CatalogText::Current() {
    static fs::path current = DefaultRoot();
    return current;
}

fs::path CatalogText::DefaultRoot() { return fs::path(PINDLEWOOD_CATALOGUE_DIR); }

const fs::path& CatalogText::Root() { return Current(); }

void CatalogText::SetRoot(fs::path folder) { Current() = std::move(folder); }

void CatalogText::ResetRoot() { Current() = DefaultRoot(); }

std::optional<fs::path> CatalogText::Resolve(const std::string& folder, const std::string& fileName) {
    fs::path folderPart(folder), filePart(fileName);
    // Escaped before logging, so that a line break in a refused name cannot split the log line.
    std::string shown = CatalogText::Printable(folder + "/" + fileName);
    if (HasControlCharacter(folder) || HasControlCharacter(fileName)) {
        Kovrel::KDebug::Log::Error("The catalogue refuses the file name \"" + shown + "\": it holds a control character");
        return std::nullopt;
    }
    if (fileName.empty() || !IsContainedPath(folderPart) || !IsContainedPath(filePart)) {
        Kovrel::KDebug::Log::Error("The catalogue refuses the file name \"" + shown + "\"");
        return std::nullopt;
    }
    return Root() / folderPart / filePart;
}

std::optional<std::string> CatalogText::Read(const std::string& folder, const std::string& fileName) {
    return ReadFile(folder, fileName, false);
}

std::optional<std::string> CatalogText::ReadRequired(const std::string& folder, const std::string& fileName) {
    return ReadFile(folder, fileName, true);
}

// The two public readers differ only in `required`, which decides whether a missing file is
// logged; every other refusal is logged either way.
std::optional<std::string> CatalogText::ReadFile(const std::string& folder, const std::string& fileName,
                                                 bool required) {
    auto path = Resolve(folder, fileName);
    if (!path)
        return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(*path, error)) {
        if (required)
            Kovrel::KDebug::Log::Error("The catalogue file " + folder + "/" + fileName + " is missing from " +
                                       Root().string());
        return std::nullopt;
    }
    auto real = RealPathInside(*path, folder + "/" + fileName);
    if (!real)
        return std::nullopt;
    auto size = fs::file_size(*real, error);
    // Skips the load of a file known to be too large. If the size cannot be had, the check after
    // reading still applies.
    if (!error && size > MaxFileSize) {
        Kovrel::KDebug::Log::Error("The catalogue file " + path->string() + " holds " + std::to_string(size) +
                                   " bytes, more than the " + std::to_string(MaxFileSize >> 20) +
                                   " MB a catalogue file may hold; it is not read");
        return std::nullopt;
    }
    std::ifstream file(*real, std::ios::binary);
    if (!file) {
        Kovrel::KDebug::Log::Error("The catalogue file " + path->string() + " cannot be read");
        return std::nullopt;
    }
    // Read at most one byte past the limit, in case the file grew since its size was asked.
    std::string text;
    // The extra byte reveals an overrun: a file at the limit that has grown fills it and fails the
    // test below. An unchanged 10-byte file gets 11 bytes of room and is trimmed back to the 10
    // actually read.
    text.resize(error ? MaxFileSize + 1 : static_cast<std::size_t>(size) + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > MaxFileSize) {
        Kovrel::KDebug::Log::Error("The catalogue file " + path->string() + " holds more than the " +
                                   std::to_string(MaxFileSize >> 20) + " MB a catalogue file may hold; it is not read");
        return std::nullopt;
    }
    return text;
}

// Runs `done` before returning, and also on failure, with none. Without a callback the file is
// still read and its errors logged.
void CatalogText::Load(const std::string& folder, const std::string& fileName,
                       const std::function<void(std::optional<std::string>)>& done) {
    auto text = ReadRequired(folder, fileName);
    if (done)
        done(std::move(text));
}

// Does not check the size, so a file that exists may still be refused by Read for being too large.
bool CatalogText::Exists(const std::string& folder, const std::string& fileName) {
    auto path = Resolve(folder, fileName);
    std::error_code error;
    return path && fs::is_regular_file(*path, error) && RealPathInside(*path, folder + "/" + fileName);
}

// `extension` includes its dot, as in ".ks". A missing folder gives an empty list without a log
// message.
std::vector<std::string> CatalogText::List(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    fs::path folderPart(folder);
    if (!IsContainedPath(folderPart)) {
        Kovrel::KDebug::Log::Error("The catalogue refuses the folder \"" + folder + "\"");
        return names;
    }
    fs::path base = Root() / folderPart;
    std::error_code error;
    if (!fs::is_directory(base, error))
        return names;
    for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != extension)
            continue;
        // Relative to the folder with forward slashes: "Bodies/a/b.ks" listed under "Bodies" gives
        // "a/b.ks", which can be passed back to Read with the same folder.
        std::string name = it->path().lexically_relative(base).generic_string();
        if (RealPathInside(it->path(), folder + "/" + name))
            names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting makes the load order the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Turns each control byte into a backslash, "x" and two hex digits: a line feed, 10, has the
// halves 0 and 10 and so ends in "0A". Bytes above 0x7F pass unchanged, which keeps UTF-8 names
// readable.
std::string CatalogText::Printable(std::string_view name) {
    std::string shown;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static const char digits[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace Platform
