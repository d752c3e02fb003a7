#include "meta/LevelMapLocation.h"
#include "meta/ParallaxTweenAnimator.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KMatchThree::Seasons::ParallaxTweenAnimator;
using Platform::Color;
using Platform::EaseCurve;
using Platform::Vector3;

struct Pose {
    Vector3 position;
    float angle = 0;
    Vector3 scale;
    Color color;
};

struct Case {
    std::string name;
    float top, bottom;
    EaseCurve::Kind easing;
    float bottomAngle, topAngle;
    // Where the decoration stands in the view: 0 bottom, 1 top.
    float viewHeight;
    Pose expected;
};

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Every channel on, from position (1, 2), scale (2, 2, 1) and black at the bottom to position
// (1, 3), scale (3, 3, 1) and white at the top.
TEST(ParallaxTweenAnimator, FollowsTheCameraAcrossItsChannels) {
    auto space = std::make_shared<Platform::PlaySpace>("Map");
    auto& camera = space->Camera();
    camera.viewportWidth = camera.viewportHeight = 1000;
    camera.orthographicSize = 5;

    const std::vector<Case> cases = {
        // Top equal to bottom: everything stays at its bottom values, wherever it stands.
        {"top equal to bottom", 0.5f, 0.5f, EaseCurve::Linear, 30, 60, 0.9f,
         {{1, 2, 0}, 30, {2, 2, 1}, {0, 0, 0, 1}}},
        // 350 to 10 is 20 degrees forward through 0: three quarters of the way is 5.
        {"350 to 10", 1, 0, EaseCurve::Linear, 350, 10, 0.75f, {{1, 2.75f, 0}, 5, {2.75f, 2.75f, 1}, {0.75f, 0.75f, 0.75f, 1}}},
        {"10 to 350", 1, 0, EaseCurve::Linear, 10, 350, 0.75f, {{1, 2.75f, 0}, 355, {2.75f, 2.75f, 1}, {0.75f, 0.75f, 0.75f, 1}}},
        // Below the bottom holds at the bottom.
        {"below the range", 0.8f, 0.2f, EaseCurve::Linear, 0, 90, 0.1f, {{1, 2, 0}, 0, {2, 2, 1}, {0, 0, 0, 1}}},
        // An elastic curve at a tenth of the way is at 1.25: position and scale overshoot, rotation
        // and colour hold at their top.
        {"elastic overshoot", 1, 0, EaseCurve::OutElastic, 0, 90, 0.1f, {{1, 3.25f, 0}, 90, {3.25f, 3.25f, 1}, {1, 1, 1, 1}}},
    };
    for (auto& test : cases) {
        auto holder = Platform::SceneObject::Create("Location", space->Root());
        auto decor = Platform::SceneObject::Create("Decor", holder);
        auto sprite = decor->AddComponent<Platform::SpriteRenderer>();
        auto animator = std::make_shared<ParallaxTweenAnimator>();
        animator->top = test.top;
        animator->bottom = test.bottom;
        animator->easing = test.easing;
        animator->bottomPosition = {1, 2, 0};
        animator->topPosition = {1, 3, 0};
        animator->bottomRotation = test.bottomAngle;
        animator->topRotation = test.topAngle;
        animator->bottomScale = {2, 2, 1};
        animator->topScale = {3, 3, 1};
        animator->bottomColor = {0, 0, 0, 1};
        animator->topColor = {1, 1, 1, 1};
        decor->AddComponent(animator);
        KMatchThree::Seasons::InitializeLocationComponents(*holder, *space);
        // The channels go on after the first pose, so the decoration's own height (it moves
        // itself) is the origin's when the camera moves.
        animator->position = animator->rotation = animator->scale = animator->color = true;

        // The location stands at the origin; the camera puts it at the wanted height of the view.
        camera.MoveTo({0, (0.5f - test.viewHeight) * camera.ViewHeight()});
        ExpectNear(decor->LocalPosition(), test.expected.position, test.name);
        EXPECT_NEAR(decor->LocalRotation().ZAngle(), test.expected.angle, 1e-3f) << test.name;
        ExpectNear(decor->LocalScale(), test.expected.scale, test.name);
        Color color = sprite->GetColor();
        EXPECT_NEAR(color.r, test.expected.color.r, 1e-4f) << test.name;
        EXPECT_NEAR(color.a, test.expected.color.a, 1e-4f) << test.name;
        holder->Destroy();
    }
    EXPECT_EQ(camera.onMove.Count(), 0u);
}

TEST(ParallaxTweenAnimator, FollowsOnlyWhileEnabled) {
    auto space = std::make_shared<Platform::PlaySpace>("Map");
    auto& camera = space->Camera();
    auto decor = Platform::SceneObject::Create("Decor", space->Root());
    auto animator = decor->AddComponent<ParallaxTweenAnimator>();
    animator->scale = true;
    animator->topScale = {3, 3, 1};
    KMatchThree::Seasons::InitializeLocationComponents(*decor, *space);
    // Standing at the view's centre: halfway.
    EXPECT_NEAR(decor->LocalScale().x, 2, 1e-4f);
    animator->SetEnabled(false);
    camera.MoveTo({0, -camera.orthographicSize});
    EXPECT_NEAR(decor->LocalScale().x, 2, 1e-4f);
    animator->SetEnabled(true);
    EXPECT_NEAR(decor->LocalScale().x, 3, 1e-4f);
    space.reset();
    // The camera is gone with its space: nothing follows it and nothing breaks.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    decor->Destroy();
}

} // namespace
