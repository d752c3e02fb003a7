#pragma once

#include "board/ContentInfoVariable.h"

#include <memory>
#include <string>
#include <vector>

// The booster IDs a booster set admits, as a design variable. The set takes over this very list.
// Key "set".
namespace KMatchThree::Core {

class BoosterSetVariable final : public ContentInfoVariable {
public:
    std::shared_ptr<std::vector<std::string>> IDs = std::make_shared<std::vector<std::string>>();

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A stored list replaces the contents of the same list object.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
