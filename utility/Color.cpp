/*
 * Evaluates a gradient by sampling two independent key lists, colours and alphas, through one
 * template. SetKeys sorts both lists by time, and Sample relies on that order to find the keys
 * around a time. Evaluate joins the two samples, so the alpha stored inside a colour key has no
 * effect on the result.
 */
#include "utility/Color.h"

namespace Platform {

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Stable, so keys with equal times keep the order in which they were given.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colors = std::move(colorKeys);
    alphas = std::move(alphaKeys);
}

namespace {
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get, Mix mix) {
    if (keys.empty())
        return fallback;
    if (time <= keys.front().time)
        return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            if (mode == GradientMode::Fixed)
                return get(keys[i]);
            float span = keys[i].time - keys[i - 1].time;
            // With keys at 0.2 and 0.6, a time of 0.3 gives t = 0.25.
            float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), t);
        }
    }
    return get(keys.back());
}
} // namespace

Color Gradient::Evaluate(float time) const {
    Color c = Sample(colors, time, mode, Color::White(), [](const GradientColorKey& k) { return k.color; },
                     [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
    float alpha = Sample(alphas, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
                         [](float a, float b, float t) { return a + (b - a) * t; });
    return c.WithAlpha(alpha);
}

} // namespace Platform
