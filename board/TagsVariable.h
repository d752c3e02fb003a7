#pragma once

#include "board/ContentInfoVariable.h"

#include <string>

// The free-text tags of a slot tag's design, as the level editor types them: one text, the tags
// separated by ';' or ','. Key "tags".
namespace KMatchThree::Core {

class TagsVariable final : public ContentInfoVariable {
public:
    std::string tags;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A missing key leaves the text as it is.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
