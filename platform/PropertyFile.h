#pragma once

#include <cstddef>
#include <map>
#include <string>

// Named texts of the project, shipped in the data catalogue as "Data/{name}.ks": a block whose
// "properties" entry holds texts under their names. The project settings file
// ("ProjectSettings": the support e-mail) and the project parameters ("ProjectParameters": the
// privacy-policy address) are two of them. A document is read on first use; a missing,
// oversized, cut-off or damaged one is logged with its name and keeps the texts it read, and a
// name it lacks reads as empty. Main thread only.
namespace Platform {

class PropertyFile {
public:
    // Documents above this size are refused.
    static constexpr std::size_t MaxDocumentBytes = 1u << 20;

    inline static const std::string ProjectSettings = "ProjectSettings";
    inline static const std::string SupportEmailKey = "supportEmail";

    PropertyFile() = default;

    // The document of the name in the catalogue's "Data" folder, read on first use.
    static const PropertyFile& Named(const std::string& name);
    // The project settings file.
    static const PropertyFile& Project() { return Named(ProjectSettings); }
    // The address players write to for help; empty when the project has none.
    static std::string SupportEmail() { return Project().Get(SupportEmailKey); }

    // A document read from a text; `source` names it in logs.
    static PropertyFile FromText(const std::string& text, const std::string& source);
    // Puts a document in place of the catalogue's (tools and tests); Reset forgets them all.
    static void Put(const std::string& name, PropertyFile file);
    static void Reset();

    // The text of the name; empty when there is none.
    std::string Get(const std::string& key) const;
    const std::map<std::string, std::string>& Values() const { return values; }

private:
    std::map<std::string, std::string> values;
};

} // namespace Platform
