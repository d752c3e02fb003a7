#include "level/PuzzleSpace.h"
#include "meta/LevelBackground.h"
#include "meta/LevelMapLocation.h"
#include "meta/ParallaxTweenAnimator.h"
#include "platform/Application.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using KMatchThree::Core::LevelBackground;
using KMatchThree::Core::PuzzleSpace;

// A location 12 high with a decoration that grows as it climbs the view, behind a level whose
// camera shows 8 units high and 10 wide.
class LevelBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto prefab = std::make_shared<Platform::BodyTemplate>();
        prefab->name = "Test.Backdrop";
        prefab->root = Platform::SceneObject::Create("Test.Backdrop");
        auto body = std::make_shared<KMatchThree::Seasons::LevelMapLocationBody>();
        body->top = 12;
        prefab->root->AddComponent(body);
        auto animator = std::make_shared<KMatchThree::Seasons::ParallaxTweenAnimator>();
        animator->scale = true;
        animator->topScale = {3, 3, 1};
        Platform::SceneObject::Create("Decor", prefab->root)->AddComponent(animator);
        Platform::AssetCatalog::Main().Add(prefab, "backdrop tests");

        space = std::make_shared<PuzzleSpace>();
        auto& camera = space->Camera();
        camera.viewportWidth = 1000;
        camera.viewportHeight = 800;
        camera.orthographicSize = 4;
        camera.position = {0, 20};
    }
    void TearDown() override { space->Destroy(); }

    std::shared_ptr<PuzzleSpace> space;
};

TEST_F(LevelBackgroundTest, FollowsTheLevelCameraWithinTheLocation) {
    auto& camera = space->Camera();
    struct Case {
        float offset;
        float y;
    };
    // The camera shows 16 to 24. At offset 6 the location (14 to 26) covers it; at 10 its top
    // would show, so it moves up by 2; at 1 its bottom would, so it moves down by 3.
    for (auto [offset, y] : {Case{6, 14}, Case{10, 12}, Case{1, 16}}) {
        auto backdrop = LevelBackground::Place(*space, {"Test.Backdrop", offset});
        ASSERT_TRUE(backdrop->LocationBody());
        EXPECT_EQ(backdrop->Position(), Platform::Vector2(0, y)) << offset;
        EXPECT_EQ(backdrop->BodyObject()->LocalPosition().y, y) << offset;
        backdrop->Kill();
    }

    auto backdrop = LevelBackground::Place(*space, {"Test.Backdrop", 6});
    auto decor = backdrop->BodyObject()->Find("Decor");
    // The decoration follows the level camera: at 14 + 0 it stands at the bottom of the view.
    EXPECT_NEAR(decor->LocalScale().x, 1, 1e-4f);
    camera.MoveTo({0, 21});
    EXPECT_EQ(backdrop->Position(), Platform::Vector2(0, 15));
    // Zooming in to half the width halves the location (15 to 21): the view (19 to 23) would
    // show past its top, so it moves up by 2.
    camera.SetOrthographicSize(2);
    EXPECT_FLOAT_EQ(backdrop->Size(), 0.5f);
    EXPECT_FLOAT_EQ(backdrop->BodyObject()->LocalScale().x, 0.5f);
    EXPECT_EQ(backdrop->Position(), Platform::Vector2(0, 17));

    // Leaving the space leaves the camera and the screen resize.
    auto resizes = Platform::Application::ScreenResized().Count();
    backdrop->Kill();
    EXPECT_EQ(camera.onZoom.Count(), 0u);
    EXPECT_EQ(Platform::Application::ScreenResized().Count(), resizes - 1);
}

} // namespace
