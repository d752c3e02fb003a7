/*
 * Builds, samples and stores curves of timed keys. Evaluate walks the keys from the front and
 * takes the first segment that reaches the given time, so it depends on ascending order; Of and
 * Deserialize both sort for that reason, while code that edits keys directly must keep the order
 * itself.
 */
#include "platform/AnimationCurve.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

std::shared_ptr<AnimationCurve> AnimationCurve::Linear() { return Of({{0.0f, 0.0f}, {1.0f, 1.0f}}); }

std::shared_ptr<AnimationCurve> AnimationCurve::Of(std::vector<std::pair<float, float>> points) {
    auto curve = std::make_shared<AnimationCurve>();
    std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto [time, value] : points) {
        auto key = std::make_shared<ClipKey>();
        key->time = time;
        key->value = value;
        curve->keys.push_back(std::move(key));
    }
    return curve;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0.0f;
    // Written as a negated comparison so that a NaN time also lands here and gives the first
    // value.
    if (!(time > keys.front()->time))
        return keys.front()->value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ClipKey& b = *keys[i];
        if (time > b.time)
            continue;
        const ClipKey& a = *keys[i - 1];
        float span = b.time - a.time;
        // With keys (0, 0) and (2, 10), time 1.5 gives the fraction 1.5 / 2 = 0.75; if the easing
        // leaves it at 0.75, the result is 7.5.
        float t = span > 0 ? EaseCurve::Evaluate(a.ease, (time - a.time) / span) : 1.0f;
        return a.value + (b.value - a.value) * t;
    }
    return keys.back()->value;
}

void AnimationCurve::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("keys", keys); }

void AnimationCurve::Deserialize(Kovrel::Serialization::Reader& reader) {
    if (reader.FindEntry("keys")) {
        keys = reader.ReadCollection<std::shared_ptr<ClipKey>>("keys").ToList();
        // Null keys must go before the sort, whose comparison dereferences both sides.
        std::erase(keys, nullptr);
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a->time < b->time; });
    }
}

} // namespace Platform
