#pragma once

#include <filesystem>
#include <ostream>

namespace Pindlewood {

// Reads every document of the data catalogue and reports what it holds; false when the folder
// does not exist.
bool ReportCatalogue(const std::filesystem::path& folder, std::ostream& out);

} // namespace Pindlewood
