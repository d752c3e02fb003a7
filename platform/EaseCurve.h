#pragma once

#include "serialization/EnumRange.h"

// The easing curves that moves and fades use to shape their progress. Evaluate does not clamp:
// callers that need 0..1 clamp the progress or the result themselves. Stored as the kind's
// integer value.
namespace Platform {

class EaseCurve {
public:
    // The elastic curves swing past their ends: InElastic below 0 early on, OutElastic above 1.
    enum Kind { Linear = 0, InCubic = 1, OutCubic = 2, InOutQuad = 3, InOutCubic = 4, InElastic = 5, OutElastic = 6 };
    // A stored kind outside the curves reads as Linear (and is logged).
    friend constexpr Kovrel::Serialization::EnumRange StoredEnumRange(Kind) { return {Linear, OutElastic}; }

    constexpr EaseCurve(Kind kind = Linear) : kind(kind) {}
    constexpr Kind GetKind() const { return kind; }
    float Evaluate(float t) const { return Evaluate(kind, t); }

    static float Evaluate(Kind kind, float t);

private:
    Kind kind;
};

} // namespace Platform
