#pragma once

#include "serialization/ISerializable.h"
#include "utility/GridPoint.h"

#include <cstdint>
#include <string>

// The field layout record of a level (to be completed with its layers, slots and extensions).
namespace KMatchThree::Core {

class Level : public Kovrel::Serialization::ISerializable {
public:
    Platform::GridPoint size{6, 6};
    std::string gamePlay;
    std::string physic;
    std::int64_t randomSeed = 0;

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

} // namespace KMatchThree::Core
