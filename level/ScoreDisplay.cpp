/*
 * Pure integer and float arithmetic for the score widgets, with no state between calls.
 */
#include "level/ScoreDisplay.h"

#include <algorithm>
#include <cmath>

namespace KMatchThree::UI {

int ScoreDisplay::NextShownValue(int shown, int score) {
    if (shown == score)
        return shown;
    const long long gap = static_cast<long long>(score) - shown;
    // The added 1 keeps the step from reaching 0 on small gaps. From 0 towards 100 the step is 100
    // / 20 + 1 = 6. The gap is widened first because two distant ints can differ by more than an
    // int holds.
    const long long step = std::llabs(gap) / 20 + 1;
    if (std::llabs(gap) <= step)
        return score;
    return static_cast<int>(gap > 0 ? shown + step : shown - step);
}

float ScoreDisplay::Fill(int shown, int third) {
    if (third <= 0)
        return 1;
    return static_cast<float>(shown) / static_cast<float>(third);
}

float ScoreDisplay::NotchPlace(int target, int third) {
    if (third <= 0)
        return 1;
    return static_cast<float>(target) / static_cast<float>(third);
}

ScoreDisplay::BarFill ScoreDisplay::BarFillOf(float value, float width, float widthMin) {
    // A value that is no number shows nothing rather than a broken bar.
    if (!(value > 0))
        return {};
    value = std::min(value, 1.0f);
    // With width 200, widthMin 20 and value 0.25, the pull is 180 * 0.75 = 135 and the fill is 65
    // wide.
    const float pull = (width - std::max(widthMin, 0.0f)) * (1 - value);
    return {true, width - pull};
}

} // namespace KMatchThree::UI
