#pragma once

#include "platform/Clip.h"
#include "serialization/ISerializable.h"

#include <memory>
#include <vector>

// A curve of values over time made of keys (the clip keys' time, value and easing): between two
// keys the value blends by the earlier key's easing; before the first key it holds the first
// value, after the last the last one. A curve without keys gives 0. Effects shape scales and
// fades with it.
namespace Platform {

class AnimationCurve final : public Kovrel::Serialization::ISerializable {
public:
    AnimationCurve() = default;
    // Straight from (0, 0) to (1, 1).
    static std::shared_ptr<AnimationCurve> Linear();
    static std::shared_ptr<AnimationCurve> Of(std::vector<std::pair<float, float>> points);

    float Evaluate(float time) const;

    // In ascending time.
    std::vector<std::shared_ptr<ClipKey>> keys;

    // "keys"; reading sorts them by time.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
