#include "platform/CatalogText.h"

#include "platform/SafePath.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#ifndef PINDLEWOOD_CATALOGUE_DIR
#define PINDLEWOOD_CATALOGUE_DIR "data"
#endif

namespace Platform {

namespace fs = std::filesystem;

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
    if (fileName.empty() || !IsContainedPath(folderPart) || !IsContainedPath(filePart)) {
        Kovrel::KDebug::Log::Error("The catalogue refuses the file name \"" + folder + "/" + fileName + "\"");
        return std::nullopt;
    }
    return Root() / folderPart / filePart;
}

std::optional<std::string> CatalogText::Read(const std::string& folder, const std::string& fileName) {
    auto path = Resolve(folder, fileName);
    if (!path)
        return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(*path, error))
        return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        Kovrel::KDebug::Log::Error("The catalogue file " + path->string() + " cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void CatalogText::Load(const std::string& folder, const std::string& fileName,
                       const std::function<void(std::optional<std::string>)>& done) {
    auto text = Read(folder, fileName);
    if (done)
        done(std::move(text));
}

bool CatalogText::Exists(const std::string& folder, const std::string& fileName) {
    auto path = Resolve(folder, fileName);
    std::error_code error;
    return path && fs::is_regular_file(*path, error);
}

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
         it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == extension)
            names.push_back(fs::relative(it->path(), base, error).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Platform
