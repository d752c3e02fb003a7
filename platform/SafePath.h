#pragma once

#include <filesystem>

namespace Platform {

// Whether a name stays inside the folder it is joined to: relative, with no step that climbs out.
// Catalogue and data-directory names from data or callers pass this before they are opened.
inline bool IsContainedPath(const std::filesystem::path& part) {
    if (part.is_absolute() || part.has_root_name() || part.has_root_directory())
        return false;
    for (auto& step : part)
        if (step == "..")
            return false;
    return true;
}

} // namespace Platform
