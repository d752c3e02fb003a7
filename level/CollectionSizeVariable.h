#pragma once

#include "board/ContentInfoVariable.h"

// How much a collection goal asks for: a count, or everything of its kind on the field.
// Keys "colall", then "colcount" only when not all.
namespace KMatchThree::Core {

class CollectionSizeVariable final : public ContentInfoVariable {
public:
    int count = 10;
    bool all = false;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
