#pragma once

#include "level/ILevelCompleteStar.h"
#include "platform/TaggedBehaviour.h"

// A star of the level-complete and level-selected displays: which of the three it is (set on the
// template), shown as earned by playing its "Award" clip, or as not earned by rewinding that clip
// to its first frame. The completion node finds the stars among the tagged behaviours.
namespace KMatchThree::Core {

class LevelCompleteStar final : public Platform::ComponentOf<LevelCompleteStar, Platform::TaggedBehaviour>,
                                public ILevelCompleteStar {
public:
    inline static const char* const AwardClip = "Award";

    int number = 1;

    int Number() const override { return number; }
    void Award() override;
    // Nothing without a clip player.
    void No() override;

    // The tagged behaviour's keys, then "number".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
