/*
 * Places rectangles under scaled and turned parents, fits a UI root to a camera, and checks event
 * listeners and the tokens that mark a running page animation. A rectangle's world place comes
 * from its size and pivot and from the transforms above it; the root sets its own size and scale
 * from the camera, and the rectangles below hear of it through IUIRectListener. PageSwitcher is
 * shared, so the tokens taken here must be given back before the test ends.
 */
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/UIEvent.h"
#include "platform/UIRect.h"
#include "platform/UIGraphic.h"
#include "platform/UIRoot.h"
#include "platform/ViewCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::PageSwitcher;
using Platform::Rect;
using Platform::SceneObject;
using Platform::UIRect;
using Platform::UIRoot;
using Platform::Vector2;

// Counts the dimension notices of the rectangle on its object.
class NoticeCounter final : public Platform::ComponentOf<NoticeCounter>, public Platform::IUIRectListener {
public:
    int notices = 0;
    void OnRectTransformDimensionsChange() override { ++notices; }
};

TEST(UILayer, ARectanglesWorldRectangleFollowsItsPivotAndItsParents) {
    auto canvas = SceneObject::Create("Canvas");
    canvas->SetLocalPosition({10, 20, 0});
    canvas->SetLocalScale({0.5f, 0.25f, 1});
    auto object = SceneObject::Create("Panel", canvas);
    object->SetLocalPosition({4, 8, 0});
    auto rect = object->AddComponent<UIRect>();
    rect->SetSize({8, 16});
    // The pivot starts in the middle, so a size of 8 by 16 reaches from (-4, -8).
    EXPECT_EQ(rect->LocalRect(), Rect(-4, -8, 8, 16));
    // The pivot lies at (10 + 4 * 0.5, 20 + 8 * 0.25) = (12, 22), and the size shrinks to 4 by 4,
    // so the corner is (10, 20).
    EXPECT_EQ(rect->WorldRect(), Rect(10, 20, 4, 4));
    // Now the pivot is the top left corner: it stays at (12, 22) and the rectangle hangs below it,
    // from y = 18.
    rect->SetPivot({0, 1});
    EXPECT_EQ(rect->WorldRect(), Rect(12, 18, 4, 4));
    // A quarter turn swaps the extents.
    object->SetLocalRotation({0, 0, 0.70710678f, 0.70710678f});
    // The turn comes before the canvas scale: 8 by 16 becomes 16 by 8, then 16 * 0.5 = 8 and 8 *
    // 0.25 = 2.
    Rect turned = rect->WorldRect();
    EXPECT_NEAR(turned.width, 8, 1e-4f);
    EXPECT_NEAR(turned.height, 2, 1e-4f);
    canvas->Destroy();
}

TEST(UILayer, TheRootCoversTheCameraAndTellsItsRectanglesOnlyOfRealChanges) {
    auto canvas = SceneObject::Create("Canvas");
    auto root = canvas->AddComponent<UIRoot>();
    auto panel = SceneObject::Create("Panel", canvas);
    auto nested = SceneObject::Create("Nested", panel);
    nested->SetActive(false);
    auto inner = nested->AddComponent<UIRoot>();
    for (auto& object : {canvas, panel, nested})
        object->AddComponent<UIRect>();
    std::vector<std::shared_ptr<NoticeCounter>> counters;
    // Added after the rectangles, so the counts start with the first fit below.
    for (auto& object : {canvas, panel, nested})
        counters.push_back(object->AddComponent<NoticeCounter>());

    EXPECT_EQ(UIRoot::Above(*panel), root);
    EXPECT_EQ(UIRoot::Above(*nested), inner) << "the nearest root";
    EXPECT_EQ(UIRoot::Above(*SceneObject::Create("Outside")), nullptr);

    Platform::ViewCamera camera;
    camera.position = {3, 1};
    camera.orthographicSize = 8;
    camera.viewportWidth = 1024;
    camera.viewportHeight = 2048;
    // The view is 2 * 8 = 16 units high and, at 1024 by 2048, 8 wide around (3, 1). The rectangle
    // keeps its size in pixels, so the scale becomes 1/128.
    root->FitToCamera(camera);
    EXPECT_EQ(root->Rect()->Size(), Vector2(1024, 2048));
    EXPECT_EQ(root->Rect()->WorldRect(), Rect(-1, -7, 8, 16));
    panel->SetLocalPosition({128, -256, 0});
    panel->GetComponent<UIRect>()->SetSize({896, 1792});
    // At 1/128 the panel's centre is (3 + 1, 1 - 2) = (4, -1) and its size 7 by 14, which puts the
    // corner at (0.5, -8).
    EXPECT_EQ(panel->GetComponent<UIRect>()->WorldRect(), Rect(0.5f, -8, 7, 14));
    // The panel has one notice from the fit and one from its own SetSize. The nested object is
    // told of the fit although it is inactive.
    for (auto& counter : counters)
        EXPECT_EQ(counter->notices, counter == counters[1] ? 2 : 1);

    root->FitToCamera(camera);
    for (auto& counter : counters)
        EXPECT_EQ(counter->notices, counter == counters[1] ? 2 : 1) << "nothing changed";
    // The size in pixels stays the same and just the scale halves, yet this counts as a change.
    camera.orthographicSize = 4;
    root->FitToCamera(camera);
    EXPECT_EQ(counters[2]->notices, 2);
    canvas->Destroy();
}

TEST(UILayer, UIEventsAndPageTokens) {
    Platform::UIEvent event;
    std::vector<int> calls;
    event.AddListener([&calls] { calls.push_back(1); });
    event.AddListener([&calls] { calls.push_back(2); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // A listener that leaves takes only itself away.
    auto own = event.AddListener([&calls] { calls.push_back(3); });
    event.AddListener([&calls] { calls.push_back(4); });
    // Removed before the next Invoke, so 3 is never noted; removing it a second time finds
    // nothing.
    EXPECT_TRUE(event.RemoveListener(own));
    EXPECT_FALSE(event.RemoveListener(own));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 4}));
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(calls.size(), 5u);

    auto& pages = PageSwitcher::Current();
    // A token still held from elsewhere would make the checks below meaningless, so the test stops
    // here.
    ASSERT_FALSE(pages.IsAnimating());
    {
        auto first = pages.TakeAnimationToken();
        auto second = pages.TakeAnimationToken();
        first.Release();
        // Releasing the same token again must not count twice, or the second token's hold would be
        // lost.
        first.Release();
        EXPECT_TRUE(pages.IsAnimating());
        // The hold passes to the new token and the old one is left empty. It ends when the new
        // token is destroyed at the closing brace.
        PageSwitcher::AnimationToken moved = std::move(second);
        EXPECT_FALSE(second.IsHeld());
        EXPECT_TRUE(moved.IsHeld());
    }
    EXPECT_FALSE(pages.IsAnimating());
}

} // namespace
