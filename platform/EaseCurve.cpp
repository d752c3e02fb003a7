/*
 * Maps progress to eased progress with one closed formula per kind; the two-part curves switch
 * formula at the halfway point.
 */
#include "platform/EaseCurve.h"

#include <cmath>

namespace Platform {

namespace {
// A third of a turn: the swing of the elastic curves.
constexpr float ElasticPeriod = 2 * 3.14159265358979f / 3;
} // namespace

float EaseCurve::Evaluate(Kind kind, float t) {
    switch (kind) {
    case InCubic:
        return t * t * t;
    case OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case InOutQuad:
        // The halves meet at 0.5; t = 0.75 gives 2.5 * 0.75 - 1 = 0.875.
        return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1;
    case InOutCubic: {
        if (t < 0.5f)
            return 4 * t * t * t;
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case InElastic:
        // At 0 the formula misses by about 0.0005, so the ends are returned exactly.
        if (t <= 0 || t >= 1)
            return t;
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * ElasticPeriod);
    case OutElastic:
        if (t <= 0 || t >= 1)
            return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * ElasticPeriod) + 1;
    case Linear:
    default:
        return t;
    }
}

} // namespace Platform
