#pragma once

#include "board/ItemColorInfo.h"
#include "serialization/ISerializable.h"
#include "utility/GridPoint.h"

// Design variables: the values a content design carries for the copies of its prototype (a
// count, a colour, a number of layers, and the values of particular kinds). A variable writes its
// keys straight into its design's block and holds no reference to the design or the content; the
// prototype decides which variables a design has. Variables that hold lists hold them by shared
// pointer, because the content takes over that very list when the design is applied.
namespace KMatchThree::Core {

// The base of the design variables; a content takes each one in SetupVariable when a design is
// applied to it.
class ContentInfoVariable : public Kovrel::Serialization::ISerializable {};

// A count: moves of the move limitation, chips of the chip limiter. Key "count".
class CountVariable final : public ContentInfoVariable {
public:
    int value = 1;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A missing key leaves the count as it is.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// The colour of a coloured content. Key "info".
class ColoredVariable final : public ContentInfoVariable {
public:
    ItemColorInfo info = ItemColorInfo::Unknown;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A missing key gives the colour not chosen yet (ItemColorInfo::Unknown).
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// The number of layers of a layered content. Key "layers".
class LayeredVariable final : public ContentInfoVariable {
public:
    int count = 1;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A missing key leaves the count as it is.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// Variables that hold values per slot coordinate. The level editor keeps them consistent when it
// moves or removes a slot; the running game never calls these.
class IFieldSensitiveVariable : public virtual Kovrel::Object {
public:
    virtual void MoveSlot(Platform::GridPoint from, Platform::GridPoint to) = 0;
    virtual void RemoveSlot(Platform::GridPoint from) = 0;
};

} // namespace KMatchThree::Core
