#pragma once

#include "platform/Component.h"
#include "utility/Vector.h"

#include <vector>

// A 2D line through points in its object's space, whose texture repeats over `tilingLength`
// world units: the stretched line of a feed-line effect.
namespace Platform {

class ChainLine final : public ComponentOf<ChainLine> {
public:
    std::vector<Vector2> points;
    float tilingLength = 1;

    // The component's keys, then "tilingLength"; the points come from play.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
