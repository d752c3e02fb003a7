/*
 * Checks how a field places itself on the screen: fitting a UI area, sliding in and out, easing to
 * a refreshed fit and following the area while at rest. Screen combines a board, a camera with
 * round numbers and a canvas, so expected placements can be worked out by hand from pixel sizes.
 * The tests start the field's routines on its scheduler, step frames of 1/16 s and compare the
 * root with Along, which calculates the eased move separately. Moves also touch two things beyond
 * the root, the page switcher's animation state and the listeners on the area, so the tests watch
 * these as well.
 */
#include "tests/board/SlotFixtures.h"

#include "board/UIAreaRect.h"
#include "platform/EaseCurve.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/UIGraphic.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SlotTests;
using KMatchThree::Core::UIAreaRect;
using Platform::EaseCurve;
using Platform::FloatSpan;
using Platform::PageSwitcher;
using Platform::SceneObject;
using Platform::UIRect;
using Platform::UIRoot;
using Platform::Vector2;
using Placement = Field::FieldTransform;

// Five cells of 0.7 units give the edge of 3.5 x 3.5, centred on (1.75, 1.75), that the expected
// placements are calculated from.
const std::vector<std::string> Square5 = {".....", ".....", ".....", ".....", "....."};

// A board in its space with a UI canvas over the space's camera. The camera sees 8 x 16 world
// units on a 1024 x 2048 viewport centred on (3, 1), so one pixel of the layout is 1/128 of a
// world unit and pixel layouts give exact world rectangles.
struct Screen {
    Board board;
    std::shared_ptr<SceneObject> canvas = SceneObject::Create("Canvas");

    explicit Screen(const std::vector<std::string>& rows = Square5) : board(rows) {
        board.slots->Bake();
        auto& camera = board.space->Camera();
        camera.position = {3, 1};
        // This is half the visible height: 16 units over 2048 pixels make 128 pixels a unit, and
        // 1024 pixels of width make 8 units.
        camera.orthographicSize = 8;
        camera.viewportWidth = 1024;
        camera.viewportHeight = 2048;
        // Takes over the camera's current values, so it has to come after they are set and be
        // repeated when they change.
        canvas->AddComponent<UIRoot>()->FitToCamera(camera);
    }
    ~Screen() { canvas->Destroy(); }

    // A "FieldRect" area centred `offset` pixels from the screen's centre.
    std::shared_ptr<UIAreaRect> AddArea(Vector2 offset, Vector2 pixels, FloatSpan range = {0.1f, 100.0f},
                                        bool active = true, bool hideImage = true) {
        // Areas are children of the canvas and are destroyed with it at the end of the test.
        auto object = SceneObject::Create("FieldRect", canvas);
        object->SetActive(active);
        object->SetLocalPosition({offset.x, offset.y, 0});
        object->AddComponent<UIRect>()->SetSize(pixels);
        object->AddComponent<Platform::UIGraphic>();
        // The area is set up completely before it is attached, since its image is already hidden
        // by the time this function returns.
        auto area = std::make_shared<UIAreaRect>();
        area->SetID("FieldRect");
        area->camSizeRange = range;
        area->hideImage = hideImage;
        object->AddComponent(area);
        return area;
    }
    // 7 x 14 world units centred on (4, -1): twice the size of a 5 x 5 board, and taller.
    std::shared_ptr<UIAreaRect> AddTallArea(FloatSpan range = {0.1f, 100.0f}) {
        // At 128 pixels a unit the size is 896 / 128 = 7 by 1792 / 128 = 14, and the centre is (3
        // + 1, 1 - 2) = (4, -1).
        return AddArea({128, -256}, {896, 1792}, range);
    }

    // Expects a fit to exist. Without an area the field chooses among the ones it remembers, so
    // this only works once there are some.
    Placement Fit(const std::shared_ptr<UIAreaRect>& area = nullptr) const {
        Placement fit;
        EXPECT_TRUE(board.field->GetTransform(fit, area));
        return fit;
    }
    Placement Root() const { return board.field->CurrentTransform(); }
};

void ExpectPlacement(const Placement& actual, const Placement& expected, const std::string& note = "") {
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-4f) << note;
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-4f) << note;
    EXPECT_NEAR(actual.scale, expected.scale, 1e-5f) << note;
}

// Moves sideways and keeps the scale: +10 gives the place a show starts from, -10 the place a hide
// ends at.
Placement Shifted(const Placement& placement, float dx) {
    return {{placement.position.x + dx, placement.position.y}, placement.scale};
}

// Where a move from `from` to `to` stands after `frames` frames of 1/16 s over one second.
Placement Along(const Placement& from, const Placement& to, EaseCurve::Kind easing, int frames) {
    // Time runs from 0 to 1 over 16 frames. At frame 8 it is 0.5, which InCubic turns into 0.125
    // and InOutQuad leaves at 0.5.
    float e = EaseCurve::Evaluate(easing, static_cast<float>(frames) * Dt);
    return {Vector2::Lerp(from.position, to.position, e), from.scale + (to.scale - from.scale) * e};
}

TEST(FieldPlacement, TheBoardFitsItsAreaAtTheLargestScaleTheAreaAllows) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Vector2 offset;
        Vector2 pixels;
        FloatSpan range;
        Placement expected;
    };
    // The gap in the second row does not shrink the edge, which still spans 3 x 2 cells.
    const std::vector<std::string> wide = {"...", ". ."};
    const Case cases[] = {
        // 7 x 14 around (4, -1) for an edge of 3.5 x 3.5 at the origin.
        {"tall", Square5, {128, -256}, {896, 1792}, {0.1f, 100}, {{0.5f, -4.5f}, 2}},
        {"limited by the range", Square5, {128, -256}, {896, 1792}, {0.1f, 1}, {{2.25f, -2.75f}, 1}},
        {"limited by the height", Square5, {0, 0}, {1792, 448}, {0.1f, 100}, {{1.25f, -0.75f}, 1}},
        {"below the range", Square5, {0, 0}, {8, 8}, {0.1f, 100}, {{3 - 0.175f, 1 - 0.175f}, 0.1f}},
        // An edge of 2.1 x 1.4 centred on (1.05, 0.7): the width decides.
        {"uneven board", wide, {128, -256}, {896, 1792}, {0.1f, 100},
         {{0.5f, -1 - 0.7f * 7 / 2.1f}, 7 / 2.1f}},
    };
    // The scale is the smaller of area width / edge width and area height / edge height, held
    // within the range; the position is the area's centre minus the scaled centre of the edge. For
    // "tall" that is min(7 / 3.5, 14 / 3.5) = 2 and (4, -1) - 2 * (1.75, 1.75) = (0.5, -4.5).
    // Below the range the lower limit wins, even though the board is then larger than its area.
    for (const Case& c : cases) {
        Screen screen(c.rows);
        auto area = screen.AddArea(c.offset, c.pixels, c.range);
        Placement fit = screen.Fit(area);
        ExpectPlacement(fit, c.expected, c.name);

        // Applied, the edge's centre lands on the area's centre.
        screen.board.field->ApplyTransform(fit);
        auto& root = *screen.board.field->root;
        auto centre = root.TransformPoint(screen.board.slots->edge.center());
        EXPECT_NEAR(centre.x, area->WorldRect().center().x, 1e-4f) << c.name;
        EXPECT_NEAR(centre.y, area->WorldRect().center().y, 1e-4f) << c.name;
        // The scale applies to the plane only; depth keeps its 1.
        EXPECT_EQ(root.LocalScale().z, 1) << c.name;
    }
}

TEST(FieldPlacement, AnUnusableAreaGivesWayToTheFirstActiveRememberedOne) {
    Screen screen;
    auto& field = *screen.board.field;
    // Three kinds of unusable area take part: one on an inactive object, one whose component is
    // disabled, and one whose object is destroyed while the pointer to it is still held.
    auto hidden = screen.AddArea({0, 0}, {256, 256}, {0.1f, 100}, false);
    auto disabled = screen.AddArea({0, 0}, {128, 128});
    disabled->SetEnabled(false);
    auto shown = screen.AddTallArea();
    auto other = screen.AddArea({0, 0}, {448, 448});
    auto gone = screen.AddArea({0, 0}, {64, 64});
    gone->Owner()->Destroy();

    Placement fit;
    EXPECT_FALSE(field.GetTransform(fit)) << "nothing remembered before the field is shown";
    EXPECT_EQ(fit, Placement{});

    // The order matters: the first two have to be skipped, and "shown" has to win over "other"
    // because it comes earlier.
    field.uiAreaRects = {hidden, disabled, shown, other};
    for (auto& given : {std::shared_ptr<UIAreaRect>(), hidden, disabled, gone})
        ExpectPlacement(screen.Fit(given), {{0.5f, -4.5f}, 2});
    // A usable area that is handed in wins over the remembered ones.
    ExpectPlacement(screen.Fit(other), {{3 - 1.75f, 1 - 1.75f}, 1});

    field.uiAreaRects = {hidden, disabled};
    EXPECT_FALSE(field.GetTransform(fit));

    field.uiAreaRects = {shown};
    // The area is still usable here, so the refusal can only come from the slot map.
    screen.board.slots->Kill();
    EXPECT_FALSE(field.GetTransform(fit, shown)) << "a slot map that is gone cannot be fitted";
    EXPECT_EQ(fit, Placement{});
}

TEST(FieldPlacement, ShowingSlidesInFromTheRightOverOneSecondAndThenFollowsTheArea) {
    Screen screen;
    auto area = screen.AddTallArea();
    auto& field = *screen.board.field;
    EXPECT_EQ(screen.Root(), Placement{}) << "invisible until shown";
    const Placement fit = screen.Fit(area);
    const Placement start = Shifted(fit, 10);

    // Start runs the routine up to its first wait, so the area is remembered and the root stands
    // at the starting place before any frame has passed.
    auto handle = field.Scheduler().Start(field.Showing());
    EXPECT_EQ(field.uiAreaRects, std::vector<std::shared_ptr<UIAreaRect>>{area});
    EXPECT_EQ(screen.Root(), start);
    EXPECT_TRUE(field.animate);
    EXPECT_TRUE(PageSwitcher::Current().IsAnimating());
    // Covers the 15 frames on the way; the sixteenth completes the second and is checked
    // separately, with exact equality.
    for (int frame = 1; frame < 16; ++frame) {
        screen.board.Frame();
        ExpectPlacement(screen.Root(), Along(start, fit, EaseCurve::InCubic, frame), std::to_string(frame));
        EXPECT_EQ(area->onChanged.ListenerCount(), 0u) << "the area is listened to only once the field is in";
    }
    screen.board.Frame();
    EXPECT_FALSE(field.Scheduler().IsRunning(handle));
    EXPECT_EQ(screen.Root(), fit);
    EXPECT_FALSE(field.animate);
    EXPECT_FALSE(PageSwitcher::Current().IsAnimating());
    EXPECT_EQ(area->onChanged.ListenerCount(), 1u);

    // Shown and still, the field snaps to every change of its area.
    area->Owner()->GetComponent<UIRect>()->SetSize({448, 448});
    // 448 pixels are 3.5 units, just the edge's size, so the scale drops to 1 around the unchanged
    // centre (4, -1).
    ExpectPlacement(screen.Root(), {{4 - 1.75f, -1 - 1.75f}, 1});
    area->Owner()->SetLocalPosition({0, 0, 0});
    // After the position has been changed, this call makes the area pass on its new place.
    area->OnAnimate();
    ExpectPlacement(screen.Root(), {{3 - 1.75f, 1 - 1.75f}, 1});
    // A wider view of the camera shrinks every pixel, and the area with it.
    screen.board.space->Camera().orthographicSize = 16;
    screen.canvas->GetComponent<UIRoot>()->FitToCamera(screen.board.space->Camera());
    // The view is now 32 units high, so 64 pixels make a unit and 448 pixels span 7: the scale is
    // 7 / 3.5 = 2 and half the scaled edge is 3.5.
    ExpectPlacement(screen.Root(), {{3 - 3.5f, 1 - 3.5f}, 2});
}

TEST(FieldPlacement, HidingStopsListeningAndSlidesOutToTheLeft) {
    Screen screen;
    auto area = screen.AddTallArea();
    auto& field = *screen.board.field;
    field.Scheduler().Start(field.Showing());
    screen.board.Frames(16);
    // Taken before hiding starts, because hiding forgets the areas and no fit could be found
    // afterwards.
    const Placement fit = screen.Fit();
    const Placement end = Shifted(fit, -10);
    // A listener that is not the field's own, to show that hiding clears the whole list.
    area->onChanged.AddListener([] {});

    auto handle = field.Scheduler().Start(field.Hiding());
    // The listeners are gone before the first frame, so a change of the area cannot pull the field
    // back while it slides out.
    EXPECT_EQ(area->onChanged.ListenerCount(), 0u) << "every listener goes";
    EXPECT_TRUE(field.uiAreaRects.empty());
    EXPECT_EQ(screen.Root(), fit);
    screen.board.Frames(8);
    ExpectPlacement(screen.Root(), Along(fit, end, EaseCurve::InCubic, 8));
    screen.board.Frames(8);
    EXPECT_FALSE(field.Scheduler().IsRunning(handle));
    EXPECT_EQ(screen.Root(), end);

    // Forgotten areas move the field no more.
    area->Owner()->GetComponent<UIRect>()->SetSize({448, 448});
    EXPECT_EQ(screen.Root(), end);
}

TEST(FieldPlacement, ARefreshDuringTheShowWaitsAndEndsOnTheFitOfItsCall) {
    Screen screen;
    auto area = screen.AddTallArea();
    auto& field = *screen.board.field;
    auto& scheduler = field.Scheduler();
    scheduler.Start(field.Showing());
    // The fit depends on the area and not on where the field stands, so it can be taken in the
    // middle of the show.
    const Placement first = screen.Fit();
    screen.board.Frames(4);
    // The refresh starts 4 frames into the show. It notes its target now but has to wait for the
    // show to finish before it moves.
    auto refresh = scheduler.Start(field.RefreshPositionSmooth());

    // The area changes mid-show: the show's move goes on as it was.
    screen.board.Frames(4);
    area->Owner()->GetComponent<UIRect>()->SetSize({448, 448});
    const Placement second = screen.Fit();
    screen.board.Frame();
    // 4 + 4 + 1 = 9 frames into the show, still heading for the fit it began with.
    ExpectPlacement(screen.Root(), Along(Shifted(first, 10), first, EaseCurve::InCubic, 9));

    // The show ends by snapping to the changed area; the refresh then goes back to the fit it
    // took when it was called.
    screen.board.Frames(7);
    ExpectPlacement(screen.Root(), second);
    // The refresh takes over in the very frame in which the show ends, so the field is already
    // animating again.
    EXPECT_TRUE(field.animate);
    screen.board.Frames(8);
    ExpectPlacement(screen.Root(), Along(second, first, EaseCurve::InOutQuad, 8));
    // A change during the refresh's move is ignored too.
    area->Owner()->GetComponent<UIRect>()->SetSize({896, 1792});
    ExpectPlacement(screen.Root(), Along(second, first, EaseCurve::InOutQuad, 8));
    screen.board.Frames(8);
    EXPECT_FALSE(scheduler.IsRunning(refresh));
    // The area has its first size back by now, so the target noted at the call is also the fit of
    // the moment.
    EXPECT_EQ(screen.Root(), first);
    EXPECT_FALSE(PageSwitcher::Current().IsAnimating());
}

TEST(FieldPlacement, WithoutAnActiveAreaEveryRoutineOnlyWaitsAFrame) {
    Screen screen;
    auto area = screen.AddTallArea();
    // An inactive area cannot be used, so the routines find nothing to fit and nothing to listen
    // to.
    area->Owner()->SetActive(false);
    auto& field = *screen.board.field;
    auto& scheduler = field.Scheduler();
    for (auto* which : {"Showing", "Hiding", "RefreshPositionSmooth"}) {
        std::string name = which;
        auto handle = scheduler.Start(name == "Showing"  ? field.Showing()
                                      : name == "Hiding" ? field.Hiding()
                                                         : field.RefreshPositionSmooth());
        EXPECT_TRUE(scheduler.IsRunning(handle)) << name;
        screen.board.Frame();
        EXPECT_FALSE(scheduler.IsRunning(handle)) << name;
        EXPECT_EQ(screen.Root(), Placement{}) << name;
        EXPECT_EQ(area->onChanged.ListenerCount(), 0u) << name;
    }
    // A change reported while no area is remembered leaves the root where it is.
    field.OnUIRectChanged();
    EXPECT_EQ(screen.Root(), Placement{});
}

TEST(FieldPlacement, MovesWaitForPageAnimationsAndLetGoWhenStopped) {
    Screen screen;
    screen.AddTallArea();
    auto& field = *screen.board.field;
    auto& scheduler = field.Scheduler();
    // Stands for a page in transition: as long as the token is held, the pages count as animating.
    auto page = PageSwitcher::Current().TakeAnimationToken();
    auto show = scheduler.Start(field.Showing());
    screen.board.Frames(3);
    EXPECT_TRUE(field.uiAreaRects.empty()) << "the show waits for the page";
    EXPECT_FALSE(field.animate);
    page.Release();
    // One frame after the release the show gets going: it looks for its areas only now and puts
    // the field at the starting place.
    screen.board.Frame();
    EXPECT_EQ(screen.Root(), Shifted(screen.Fit(), 10));
    EXPECT_TRUE(field.animate);

    // A move stopped half-way leaves neither the field nor the pages animating.
    scheduler.Stop(show);
    EXPECT_FALSE(field.animate);
    // Stopping has to give back the animation state the move had taken, because other moves wait
    // for it to clear.
    EXPECT_FALSE(PageSwitcher::Current().IsAnimating());
}

TEST(FieldPlacement, RectClearAndTheFieldsRemovalDropTheAreasListeners) {
    {
        Screen screen;
        auto area = screen.AddTallArea();
        auto& field = *screen.board.field;
        field.Scheduler().Start(field.Showing());
        screen.board.Frames(16);
        area->onChanged.AddListener([] {});
        // One listener is the field's own and the other is the one added above; clearing has to
        // remove both.
        ASSERT_EQ(area->onChanged.ListenerCount(), 2u);
        field.RectClear();
        EXPECT_EQ(area->onChanged.ListenerCount(), 0u);
        EXPECT_TRUE(field.uiAreaRects.empty());
    }
    // The first screen's scope has ended, so its canvas and area are gone and this one can only
    // find its own.
    Screen screen;
    auto area = screen.AddTallArea();
    screen.board.field->Scheduler().Start(screen.board.field->Showing());
    screen.board.Frames(16);
    // Removing the field has to do the same cleanup as RectClear, without anyone calling that. The
    // pointer stays valid, so its list can still be inspected.
    screen.board.field->Kill();
    EXPECT_EQ(area->onChanged.ListenerCount(), 0u);
    EXPECT_TRUE(screen.board.field->uiAreaRects.empty());
    // The area outlives the field without calling into it.
    screen.board.field.reset();
    area->Owner()->GetComponent<UIRect>()->SetSize({448, 448});
}

TEST(FieldPlacement, AnAreaHidesItsImageAndReportsWhereItSits) {
    Screen screen;
    auto hiding = screen.AddArea({128, -256}, {896, 1792});
    auto showing = screen.AddArea({0, 0}, {64, 64}, {0.1f, 100}, true, false);
    EXPECT_FALSE(hiding->Owner()->GetComponent<Platform::UIGraphic>()->IsEnabled());
    EXPECT_TRUE(showing->Owner()->GetComponent<Platform::UIGraphic>()->IsEnabled());

    // Position and size are given in canvas pixels, just as they were passed in, not in world
    // units.
    EXPECT_EQ(hiding->position, Vector2(128, -256));
    EXPECT_EQ(hiding->size, Vector2(896, 1792));
    EXPECT_EQ(hiding->screenSize, Vector2(1024, 2048));

    // Inactive or disabled, a change is not announced.
    int raised = 0;
    hiding->onChanged.AddListener([&raised] { ++raised; });
    hiding->OnChange();
    hiding->SetEnabled(false);
    hiding->OnChange();
    hiding->SetEnabled(true);
    hiding->Owner()->SetActive(false);
    hiding->Owner()->GetComponent<UIRect>()->SetSize({10, 10});
    // Only the first OnChange counts. The second meets a disabled area, and the resize comes when
    // the area is enabled again but its object is inactive.
    EXPECT_EQ(raised, 1);
}

} // namespace
