#pragma once

#include "utility/Object.h"

#include <string>
#include <vector>

// Items that show texts of the text table list the keys of those texts here, so that the
// localization tools can collect every key the game's data uses. The running game never asks.
namespace Platform {

class ILocalized : public virtual Kovrel::Object {
public:
    virtual std::vector<std::string> GetLocalizationKeys() const = 0;
};

} // namespace Platform
