#pragma once

#include "serialization/ISerializable.h"

// The star thresholds of a level's score. The level script holds them; the score raises its
// star event whenever an addition newly reaches one of them.
namespace KMatchThree::Core {

class LevelStars final : public Kovrel::Serialization::ISerializable {
public:
    int First = 50;
    int Second = 100;
    int Third = 200;

    // The threshold of star 1, 2 or 3; 0 for any other number.
    int GetValue(int star) const;
    // How many stars the score reaches (0 to 3).
    int GetCount(int score) const;

    // "1", "2", "3".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
