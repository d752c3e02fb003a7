#include "app/Catalogue.h"

#include "serialization/Reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace Pindlewood {

namespace {

std::size_t CountEntries(const Kovrel::Serialization::Reader::Entry& entry) {
    std::size_t count = entry.childs.size();
    for (auto& child : entry.childs)
        count += CountEntries(child);
    return count;
}

} // namespace

bool ReportCatalogue(const std::filesystem::path& folder, std::ostream& out) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        out << "No data catalogue at " << folder.string() << "\n";
        return false;
    }
    std::vector<fs::path> documents;
    for (auto& item : fs::recursive_directory_iterator(folder, error))
        if (item.is_regular_file() && item.path().extension() == ".ks")
            documents.push_back(item.path());
    std::sort(documents.begin(), documents.end());
    out << "Data catalogue " << folder.string() << ": " << documents.size() << " documents\n";
    for (auto& path : documents) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        auto root = Kovrel::Serialization::Reader::Parse(text.str());
        std::string type = "(no type)";
        for (auto& child : root->childs)
            if (child.key && *child.key == "type" && child.value)
                type = *child.value;
        out << "  " << fs::relative(path, folder).string() << ": " << type << ", " << CountEntries(*root)
            << " entries\n";
    }
    return true;
}

} // namespace Pindlewood
