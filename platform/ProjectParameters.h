#pragma once

#include "platform/PropertyFile.h"

#include <string>

// The project's parameters, the property document "ProjectParameters" of the data catalogue: the
// address of the privacy policy ("privacyPolicyURL"). Empty when the project has none.
namespace Platform {

class ProjectParameters {
public:
    inline static const std::string DocumentName = "ProjectParameters";
    inline static const std::string PrivacyPolicyKey = "privacyPolicyURL";

    static std::string PrivacyPolicyURL() { return PropertyFile::Named(DocumentName).Get(PrivacyPolicyKey); }
};

} // namespace Platform
