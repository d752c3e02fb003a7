#pragma once

#include "utility/Object.h"

#include <string>
#include <vector>

// Level-script nodes that show localized texts, so that the localization tools can list the
// keys a level uses.
namespace KMatchThree::Core {

class LevelScriptBase;

class ILocalizedLevelScriptNode : public virtual Kovrel::Object {
public:
    // The node's localization keys for the level script.
    virtual std::vector<std::string> GetLocalizationKeys(const LevelScriptBase& level) const = 0;
};

} // namespace KMatchThree::Core
