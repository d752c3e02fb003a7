/*
 * Checks how the score is shown: the number that runs after the real score, the bar's fill and the
 * place of the star notches. The first two tests call ScoreDisplay's functions with plain numbers.
 * The last builds the widgets by hand, adds a LevelScriptPipeline to a space and steps it, so that
 * a score change travels from Score through to the label, the bar and the notches. The widgets
 * must exist before the pipeline is added, because their starting state is checked before any
 * frame has run.
 */
#include "board/LevelEvents.h"
#include "board/Score.h"
#include "level/LevelScriptPipeline.h"
#include "level/ScoreBar.h"
#include "level/ScoreDisplay.h"
#include "level/StarNotch.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/LabelTemplate.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/UIRect.h"
#include "tests/platform/ClipFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using KMatchThree::Core::LevelScriptPipeline;
using KMatchThree::Core::LevelStars;
using KMatchThree::Core::Score;
using KMatchThree::UI::ScoreBar;
using KMatchThree::UI::ScoreDisplay;
using KMatchThree::UI::StarNotch;

// Lists each value shown on the way to the score, without the starting value but with the last
// one. The cap of 1000 steps ends the loop if a step ever fails to move toward the score.
std::vector<int> Catching(int shown, int score) {
    std::vector<int> steps;
    while (shown != score && steps.size() < 1000)
        steps.push_back(shown = ScoreDisplay::NextShownValue(shown, score));
    return steps;
}

TEST(ScoreDisplay, TheShownValueCatchesUpFasterForLargerGaps) {
    // A gap of 20 is closed by 2 at first, and from a gap of 18 on by 1 a step, so the list starts
    // at 2 and then misses no number.
    std::vector<int> toTwenty;
    for (int value = 2; value <= 20; ++value)
        toTwenty.push_back(value);
    EXPECT_EQ(Catching(0, 20), toTwenty);
    auto hundred = Catching(0, 100);
    ASSERT_GE(hundred.size(), 3u);
    // The gaps here are 100, 94 and 89, closed by 6, 5 and 5: the step shrinks as the shown value
    // gets nearer.
    EXPECT_EQ((std::vector<int>{hundred[0], hundred[1], hundred[2]}), (std::vector<int>{6, 11, 16}));
    EXPECT_EQ(hundred.back(), 100);
    EXPECT_EQ(Catching(7, 8), std::vector<int>{8});
    // With no gap the value stays where it is, which is what lets the catching up come to rest.
    EXPECT_EQ(ScoreDisplay::NextShownValue(5, 5), 5);
}

TEST(ScoreDisplay, BarAndNotchesMeasureByTheThirdStarAndNeverBreak) {
    struct Case {
        int value;
        int third;
        float fill;
    };
    // The ratio is not capped, so 300 of 200 gives 1.5. A third star at 0 or below gives 1
    // whatever the score, so no division by zero reaches the widgets.
    for (auto c : {Case{0, 200, 0}, Case{100, 200, 0.5f}, Case{300, 200, 1.5f}, Case{10, 0, 1}, Case{10, -5, 1}}) {
        EXPECT_FLOAT_EQ(ScoreDisplay::Fill(c.value, c.third), c.fill) << c.value << "/" << c.third;
        EXPECT_FLOAT_EQ(ScoreDisplay::NotchPlace(c.value, c.third), c.fill) << c.value << "/" << c.third;
    }
    struct Bar {
        float value;
        bool visible;
        float width;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With a full width of 110 and a minimum of 10, the width is 10 plus 100 times the value: 0.5
    // gives 60 and 0.001 gives 10.1. Values above 1 stop at 110. Zero, negative values and NaN
    // hide the fill and give a width of 0.
    for (auto c : {Bar{0, false, 0}, Bar{-1, false, 0}, Bar{nan, false, 0}, Bar{1.5f, true, 110}, Bar{1, true, 110},
                   Bar{0.5f, true, 60}, Bar{0.001f, true, 10.1f}}) {
        auto fill = ScoreDisplay::BarFillOf(c.value, 110, 10);
        EXPECT_EQ(fill.visible, c.visible) << c.value;
        EXPECT_NEAR(fill.width, c.width, 1e-3) << c.value;
    }
}

// The field page's score widgets: a label, a bar 200 wide with its fill, and a notch per star.
struct ScorePage {
    ScorePage() {
        root = Platform::SceneObject::Create("Field page");
        auto labelObject = Platform::SceneObject::Create("Score", root);
        label = std::make_shared<Platform::LabelTemplate>();
        label->SetID("Field.Score");
        label->SetFormat("{value}");
        labelObject->AddComponent(label);

        auto barObject = Platform::SceneObject::Create("Bar", root);
        auto rect = std::make_shared<Platform::UIRect>();
        rect->SetSize({200, 20});
        barObject->AddComponent(rect);
        auto fillObject = Platform::SceneObject::Create("Fill", barObject);
        fillRect = std::make_shared<Platform::UIRect>();
        fillObject->AddComponent(fillRect);
        bar = std::make_shared<ScoreBar>();
        bar->SetID(ScoreBar::ID);
        // The fill never shows narrower than this, so on the 200 wide bar only 190 is left to grow
        // with the score.
        bar->widthMin = 10;
        barObject->AddComponent(bar);
        fill = fillObject;

        // Star indices count from 1 but the vector from 0, so notches[1] is star 2.
        for (int star = 1; star <= 3; ++star) {
            auto notchObject = Platform::SceneObject::Create("Notch", barObject);
            auto clips = std::make_shared<Platform::ClipLibrary>();
            clips->clips = {PindlewoodTests::MoveClip("Fill", 0.1f), PindlewoodTests::MoveClip("Rollback", 0.1f)};
            notchObject->AddComponent(clips);
            notchObject->AddComponent(std::make_shared<Platform::ClipPlayer>());
            auto notch = std::make_shared<StarNotch>();
            notch->index = star;
            notch->SetID(StarNotch::ID);
            notchObject->AddComponent(notch);
            notches.push_back(notch);
        }
    }
    // Runs on every way out of a test, also when a failed ASSERT returns early, so the page's
    // objects don't stay behind for the next test.
    ~ScorePage() { root->Destroy(); }

    std::shared_ptr<Platform::SceneObject> root;
    std::shared_ptr<Platform::LabelTemplate> label;
    std::shared_ptr<ScoreBar> bar;
    std::shared_ptr<Platform::SceneObject> fill;
    std::shared_ptr<Platform::UIRect> fillRect;
    std::vector<std::shared_ptr<StarNotch>> notches;
};

TEST(LevelScriptPipeline, ItMakesTheHubAndTheScoreAndShowsTheScoreCatchingUp) {
    // Declared before the space, so the page is also destroyed after it and the widgets outlast
    // the pipeline that drives them.
    ScorePage page;
    auto space = std::make_shared<Platform::PlaySpace>("Puzzle");
    auto pipeline = std::make_shared<LevelScriptPipeline>();
    pipeline->stars = LevelStars();
    space->Add(pipeline);
    auto hub = space->Context()->GetArgument<KMatchThree::LevelScriptEvents>();
    ASSERT_NE(hub, nullptr);
    auto score = space->Context()->GetMember<Score>();
    ASSERT_EQ(score, pipeline->score());
    // No frame has run yet: adding the pipeline alone must set the label to 0 and hide the empty
    // fill.
    EXPECT_EQ(page.label->GetValue("value"), std::optional<std::string>("0"));
    EXPECT_FALSE(page.fill->ActiveSelf());
    // Star 2 of 50/100/200 sits at half the bar; the bar is centred on its object.
    EXPECT_FLOAT_EQ(page.notches[1]->Owner()->LocalPosition().x, 0);
    // The place is the star's share of the width minus half the width: 200 * 1 - 100 = 100 here,
    // and 200 * 0.5 - 100 = 0 for star 2.
    EXPECT_FLOAT_EQ(page.notches[2]->Owner()->LocalPosition().x, 100);
    EXPECT_EQ(page.notches[0]->targetScore, 50);

    std::vector<std::string> shown;
    score->AddScore(60);
    for (int frame = 0; frame < 40; ++frame) {
        space->Step(1.0f / 60);
        auto value = *page.label->GetValue("value");
        // Only changes are recorded, so the frames after the score is reached add nothing and the
        // last entry is the final value.
        if (shown.empty() || shown.back() != value)
            shown.push_back(value);
    }
    // The first frame closes the gap of 60 by 4, so the label must not jump straight to the score.
    EXPECT_EQ(shown.front(), "4");
    EXPECT_EQ(shown.back(), "60");
    EXPECT_TRUE(page.fill->ActiveSelf());
    // 60 of 200: a fill of 10 + 190 * 0.3.
    EXPECT_NEAR(page.fillRect->Size().x, 67, 1e-3);
    // Star 1 needs 50 and is passed by a score of 60, while star 2 needs 100 and has to stay
    // empty.
    EXPECT_TRUE(page.notches[0]->fill);
    EXPECT_TRUE(page.notches[0]->animator()->IsPlaying("Fill"));
    EXPECT_FALSE(page.notches[1]->fill);
    space->Destroy();
}

} // namespace
