/*
 * Runs tables of cases through the side flags, the grid points and areas, and the ease curves. The
 * sides form a ring of eight that starts at Right and goes counter-clockwise in steps of 45
 * degrees; turning, splitting and naming follow that ring, while the flag values have an order of
 * their own. The grid tests settle which cells an area holds and how distances are counted. The
 * tests share no state, and SCOPED_TRACE names the failing case in most of the loops.
 */
#include "platform/EaseCurve.h"
#include "platform/GridArea.h"
#include "platform/SideFlags.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;
using S = SideFlags;

TEST(SideFlags, RingListsAndFlagValues) {
    EXPECT_EQ(std::vector<S>(Sides::All().begin(), Sides::All().end()),
              (std::vector<S>{S::Right, S::TopRight, S::Top, S::TopLeft, S::Left, S::BottomLeft, S::Bottom,
                              S::BottomRight}));
    EXPECT_EQ(std::vector<S>(Sides::Straight().begin(), Sides::Straight().end()),
              (std::vector<S>{S::Right, S::Top, S::Left, S::Bottom}));
    EXPECT_EQ(std::vector<S>(Sides::Slanted().begin(), Sides::Slanted().end()),
              (std::vector<S>{S::TopRight, S::TopLeft, S::BottomLeft, S::BottomRight}));
    std::vector<int> values;
    // Each side has a bit of its own, so sides combine with |. The four straight ones take the low
    // bits and the slanted ones the high bits, so a value cannot serve as a place in the ring.
    for (S side : {S::Null, S::Right, S::Left, S::Top, S::Bottom, S::TopRight, S::TopLeft, S::BottomRight,
                   S::BottomLeft})
        values.push_back(static_cast<int>(side));
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 4, 8, 16, 32, 64, 128}));
}

// What one side is expected to give: its angle in degrees, its grid step with y growing upwards,
// its opposite and its two neighbours.
struct SideCase {
    S side;
    float angle;
    GridPoint offset;
    S mirror;
    S left;  // one step counter-clockwise
    S right; // one step clockwise
};

TEST(SideFlags, AnglesOffsetsMirrorsAndSingleSteps) {
    const std::vector<SideCase> cases{
        {S::Right, 0, {1, 0}, S::Left, S::TopRight, S::BottomRight},
        {S::TopRight, 45, {1, 1}, S::BottomLeft, S::Top, S::Right},
        {S::Top, 90, {0, 1}, S::Bottom, S::TopLeft, S::TopRight},
        {S::TopLeft, 135, {-1, 1}, S::BottomRight, S::Left, S::Top},
        {S::Left, 180, {-1, 0}, S::Right, S::BottomLeft, S::TopLeft},
        {S::BottomLeft, 225, {-1, -1}, S::TopRight, S::Bottom, S::Left},
        {S::Bottom, 270, {0, -1}, S::Top, S::BottomRight, S::BottomLeft},
        {S::BottomRight, 315, {1, -1}, S::TopLeft, S::Right, S::Bottom},
        // Null has no step and no opposite, and turns as Right.
        {S::Null, 0, {0, 0}, S::Null, S::TopRight, S::BottomRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Sides::ToString(c.side));
        EXPECT_FLOAT_EQ(Sides::Angle(c.side), c.angle);
        EXPECT_EQ(Sides::Offset(c.side), c.offset);
        EXPECT_EQ(Sides::Mirror(c.side), c.mirror);
        EXPECT_EQ(Sides::Rotate(c.side, 1), c.left);
        EXPECT_EQ(Sides::Rotate(c.side, -1), c.right);
        // Null is left out here; its zero offset is checked in a later test.
        if (c.side != S::Null) {
            EXPECT_EQ(Sides::FromOffset(c.offset), c.side);
        }
    }
}

TEST(SideFlags, RotationWrapsBothWays) {
    struct Case {
        S side;
        int steps;
        S expected;
    };
    // Steps count around a ring of eight: 9 is the same as 1, and -9 the same as -1, which leads
    // from Right at place 0 to BottomRight at place 7. Left at place 4 turned by -20 lands on -16,
    // which is Right again. In a set each side turns by itself: Right and Top by 2 become Top and
    // Left.
    for (const auto& c : std::vector<Case>{{S::Right, 8, S::Right},
                                           {S::Right, 9, S::TopRight},
                                           {S::Right, -9, S::BottomRight},
                                           {S::Top, -2, S::Right},
                                           {S::Top, 2, S::Left},
                                           {S::BottomRight, 1, S::Right},
                                           {S::Left, -20, S::Right},
                                           {S::Null, 2, S::Top},
                                           {S::Null, 0, S::Right},
                                           {S::Right | S::Top, 2, S::Top | S::Left}}) {
        SCOPED_TRACE(Sides::ToString(c.side) + " by " + std::to_string(c.steps));
        EXPECT_EQ(Sides::Rotate(c.side, c.steps), c.expected);
    }
}

TEST(SideFlags, SetsSplitInRingOrderAndName) {
    S set = S::Bottom | S::Right | S::TopLeft;
    // The set was put together in another order; the result follows the ring places 0, 3 and 6.
    EXPECT_EQ(Sides::Split(set), (std::vector<S>{S::Right, S::TopLeft, S::Bottom}));
    EXPECT_TRUE(Sides::Has(set, S::Right));
    EXPECT_FALSE(Sides::Has(set, S::Left));
    // Null has no bits, so a test of the form (set & side) == side would say yes for it; the
    // answer has to be no.
    EXPECT_FALSE(Sides::Has(set, S::Null));
    EXPECT_FALSE(Sides::IsSingle(set));
    EXPECT_TRUE(Sides::IsStraight(S::Bottom));
    EXPECT_FALSE(Sides::IsStraight(S::TopLeft));
    EXPECT_TRUE(Sides::IsSlanted(S::BottomLeft));
    EXPECT_EQ(Sides::ToString(set), "Right, TopLeft, Bottom");
    EXPECT_EQ(Sides::ToString(S::Null), "Null");
    // Right and Top together are 1 | 4 = 5, not the flag TopRight, which is 16, yet both lead to
    // the step (1, 1).
    EXPECT_EQ(Sides::Offset(S::Right | S::Top), GridPoint(1, 1));
    // The complement stays within the eight flags, whose sum is 255.
    EXPECT_EQ(~S::Null, static_cast<S>(255));
    // The direction is not brought to length 1: a slanted one is about 1.41 long.
    EXPECT_EQ(Sides::Direction(S::BottomLeft), Vector2(-1, -1));
    // The signs count here, not the sizes: (5, -3) is taken as (1, -1).
    EXPECT_EQ(Sides::FromOffset({5, -3}), S::BottomRight);
    EXPECT_EQ(Sides::FromOffset({0, 0}), S::Null);
}

TEST(GridPoint, FourAndEightSideDistances) {
    struct Case {
        GridPoint a, b;
        int four, eight;
    };
    // With four sides the distances along x and y add up; with eight a slanted step covers both,
    // so the larger one counts. From (2, 3) to (-1, 7) they are 3 and 4, giving 7 and 4.
    for (const auto& c : std::vector<Case>{{{0, 0}, {0, 0}, 0, 0},
                                           {{0, 0}, {1, 0}, 1, 1},
                                           {{0, 0}, {1, 1}, 2, 1},
                                           {{2, 3}, {-1, 7}, 7, 4},
                                           {{-4, -4}, {4, 4}, 16, 8}}) {
        SCOPED_TRACE(c.a.ToString() + " to " + c.b.ToString());
        EXPECT_EQ(GridPoint::FourSideDistance(c.a, c.b), c.four);
        EXPECT_EQ(GridPoint::EightSideDistance(c.a, c.b), c.eight);
        EXPECT_EQ(GridPoint::FourSideDistance(c.b, c.a), c.four);
    }
}

TEST(GridArea, ContainsWalksRowsAndBounds) {
    // A corner and a size: x runs from 0 to 2 and y from 0 to 1. The size itself lies outside, so
    // Max is the last cell held, (2, 1).
    GridArea level({0, 0}, {3, 2});
    EXPECT_EQ(level.Points(), (std::vector<GridPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(level.Contains(2, 1));
    EXPECT_FALSE(level.Contains(3, 1));
    EXPECT_FALSE(level.Contains(-1, 0));
    EXPECT_FALSE(level.Contains(GridPoint::Null()));
    EXPECT_EQ(level.Max(), GridPoint(2, 1));
    EXPECT_EQ(level.Count(), 6);

    // A width of 0 makes the area empty whatever its height, and then it does not even hold its
    // own corner.
    GridArea empty(4, 4, 0, 3);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Points().empty());
    EXPECT_FALSE(empty.Contains(4, 4));

    // The null point is skipped. The others span x from -1 to 2 and y from 3 to 5, both ends
    // included, so the size is 4 by 3.
    EXPECT_EQ(GridArea::Bounds({{2, 5}, GridPoint::Null(), {-1, 3}, {0, 4}}), GridArea(-1, 3, 4, 3));
    EXPECT_EQ(GridArea::Bounds({}), GridArea());
}

TEST(EaseCurve, CurvesAtTheirPoints) {
    struct Case {
        EaseCurve::Kind kind;
        float t, expected;
    };
    // The InOut curves join two mirrored halves at 0.5. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125,
    // and at 0.75 it is 1 - 0.125 = 0.875. InOutCubic uses 4 * t^3 in the same way: 0.0625 and
    // 0.9375.
    for (const auto& c : std::vector<Case>{{EaseCurve::Linear, 0.3f, 0.3f},
                                           {EaseCurve::InCubic, 0.5f, 0.125f},
                                           {EaseCurve::OutCubic, 0.5f, 0.875f},
                                           {EaseCurve::InOutQuad, 0.25f, 0.125f},
                                           {EaseCurve::InOutQuad, 0.75f, 0.875f},
                                           {EaseCurve::InOutCubic, 0.25f, 0.0625f},
                                           {EaseCurve::InOutCubic, 0.75f, 0.9375f}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_NEAR(EaseCurve(c.kind).Evaluate(c.t), c.expected, 1e-6f);
        // Every curve runs from 0 to 1 and is not clamped outside.
        EXPECT_NEAR(EaseCurve::Evaluate(c.kind, 0), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseCurve::Evaluate(c.kind, 1), 1.0f, 1e-6f);
    }
    // Past the end the cubic simply goes on: 2^3 = 8.
    EXPECT_FLOAT_EQ(EaseCurve::Evaluate(EaseCurve::InCubic, 2), 8.0f);
}

} // namespace
