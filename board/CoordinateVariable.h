#pragma once

#include "board/ContentInfoVariable.h"
#include "utility/GridPoint.h"

// One slot coordinate of a content design (a teleport's target). The null coordinate until the
// level editor sets one; it follows the slot when the editor moves it and goes back to null when
// the editor removes it. Key "value".
namespace KMatchThree::Core {

class CoordinateVariable final : public ContentInfoVariable, public IFieldSensitiveVariable {
public:
    Platform::GridPoint value = Platform::GridPoint::Null();

    void MoveSlot(Platform::GridPoint from, Platform::GridPoint to) override;
    void RemoveSlot(Platform::GridPoint from) override;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A missing key leaves the coordinate as it is.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
