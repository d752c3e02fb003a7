#pragma once

#include "serialization/ISerializable.h"

// The reach and strength of a push that the field gives to the chips around a point: the chip
// physic's landing bounce, the ladybird's move and the virus's eating each keep one.
namespace KMatchThree::Core {

class ExplosionParameters final : public Kovrel::Serialization::ISerializable {
public:
    // In slots.
    float radius = 0;
    float force = 0;

    // "radius", "force".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
