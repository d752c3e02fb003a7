#pragma once

// The arithmetic of the score display, apart from the widgets that show it: how the shown value
// catches up with the score, how full the bar is and where a star's notch sits along it. The bar
// and the notches measure by the third star's threshold; a threshold of 0 or less counts as a
// full bar with every notch at its right end.
namespace KMatchThree::UI {

class ScoreDisplay final {
public:
    // The shown value one frame later: it moves towards the score by (gap / 20) + 1, the
    // remainder dropped, landing on the score when the gap is not larger.
    static int NextShownValue(int shown, int score);
    // The bar's fill for a shown value: shown / third.
    static float Fill(int shown, int third);
    // Where a notch sits as a fraction of the bar's width: target / third.
    static float NotchPlace(int target, int third);

    // The fill's width within a bar of `width`: hidden at 0 or less; from max(widthMin, 0) for a
    // barely started fill to the whole width from 1 on.
    struct BarFill {
        bool visible = false;
        float width = 0;
    };
    static BarFill BarFillOf(float value, float width, float widthMin);
};

} // namespace KMatchThree::UI
