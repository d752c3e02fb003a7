#pragma once

#include "board/ContentInfoVariable.h"

#include <optional>
#include <string>

// A content ID of the storage "LevelContent" as a design variable; the chip limiter takes the
// chip it limits from it. Key "id".
namespace KMatchThree::Core {

class ContentIDVariable final : public ContentInfoVariable {
public:
    std::optional<std::string> id;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
