#include "app/UIPreview.h"
#include "meta/LifeSystemBar.h"
#include "platform/ClipSampler.h"
#include "platform/ComposedPopupHost.h"
#include "platform/GlobalScheduler.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The scenes the UI screenshots are taken of, headless: what the window draws is set up.
TEST(UIPreview, TheScenesOfTheScreenshots) {
    Platform::GlobalScheduler::Reset();
    {
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open("lifebar", 360, 640));
        // Its clocks move with its frames: after a second the bar reads the clock again.
        for (int frame = 0; frame < 61; ++frame)
            preview.Step(1.0f / 60);
        auto bar = preview.Canvas()->GetComponentInChildren<Kovrel::Features::LifeSystemBar>();
        ASSERT_TRUE(bar);
        std::vector<float> hearts;
        for (auto& icon : bar->Icons())
            hearts.push_back(icon->Time());
        ASSERT_EQ(hearts.size(), 5u);
        EXPECT_EQ(hearts[1], 1);
        EXPECT_NEAR(hearts[2], (7 * 60 + 26) / 1200.0f, 1e-3f);
        EXPECT_EQ(hearts[3], 0);
        EXPECT_EQ(bar->Owner()->Find("Timer")->GetComponent<Platform::TextLabel>()->Text(), "12:34");
        EXPECT_FALSE(Platform::ComposedPopupHost::Find("Popup")->CurrentPage());
    }
    {
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open("nolife", 360, 640));
        preview.Step(1.0f / 60);
        auto host = Platform::ComposedPopupHost::Find("Popup");
        ASSERT_TRUE(host && host->CurrentPage());
        EXPECT_EQ(host->Panel()->ChildCount(), 5u);
    }
    Pindlewood::UIPreview unknown;
    EXPECT_FALSE(unknown.Open("nowhere", 360, 640));
    Platform::GlobalScheduler::Reset();
}

} // namespace
