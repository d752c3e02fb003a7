#include "platform/EaseCurve.h"

namespace Platform {

float EaseCurve::Evaluate(Kind kind, float t) {
    switch (kind) {
    case InCubic:
        return t * t * t;
    case OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case InOutQuad:
        return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1;
    case InOutCubic: {
        if (t < 0.5f)
            return 4 * t * t * t;
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Linear:
    default:
        return t;
    }
}

} // namespace Platform
