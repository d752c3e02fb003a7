#include "board/HitContext.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/BombHit.h"
#include "level/LineExplosionMix.h"
#include "level/LinedBomb.h"
#include "level/LinedBombHit.h"
#include "platform/SpaceContext.h"
#include "tests/level/BombPlacement.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Lined bombs: the lines of their hit, the rings of the wave, the turn by a parallel wave and the
// line mix's score.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Platform::SideFlags;
using Rows = std::vector<std::string>;

const Rows Quiet{"abcda", "cdabc", "abcda", "cdabc", "abcda"};

std::shared_ptr<MatchingPool> OpenPool(SwapLevel& level) {
    level.gameplay->SetState(LevelGameplay::State::Playing, true);
    auto pool = MatchingPool::Get(*level.field->GetContext());
    pool->Open();
    return pool;
}

std::vector<GridPoint> Coordinates(const std::vector<std::shared_ptr<Slot>>& slots) {
    std::vector<GridPoint> found;
    for (auto& slot : slots)
        found.push_back(slot->coordinate);
    return found;
}

struct Line {
    SideFlags side;
    int offset;
    int size;
    bool operator==(const Line&) const = default;
};

TEST(LinedBombHit, WalksItsLinesUntilTheyLeaveTheFieldOrMeetABreakerAndHitsRingByRing) {
    struct Case {
        const char* name;
        Rows rows;
        GridPoint centre;
        SideFlags side;
        int offset;
        std::vector<GridPoint> stones;
        std::vector<GridPoint> group;
        std::vector<Line> lines;
    };
    const auto LR = SideFlags::Left | SideFlags::Right;
    const auto TB = SideFlags::Top | SideFlags::Bottom;
    const std::vector<Case> cases{
        {"both ways along a row", {"abcdabc"}, {3, 0}, LR, 0, {},
         {{3, 0}, {4, 0}, {2, 0}, {5, 0}, {1, 0}, {6, 0}, {0, 0}},
         {{SideFlags::Right, 0, 3}, {SideFlags::Left, 0, 3}}},
        // The cells left and right of the centre belong to no line; those beside it diagonally are
        // in ring 1.
        {"a band of three columns", Quiet, {2, 2}, TB, 1, {},
         {{2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 1}, {2, 1}, {3, 1}, {3, 4}, {2, 4}, {1, 4}, {1, 0}, {2, 0}, {3, 0}},
         {{SideFlags::Top, -1, 2}, {SideFlags::Top, 0, 2}, {SideFlags::Top, 1, 2},
          {SideFlags::Bottom, -1, 2}, {SideFlags::Bottom, 0, 2}, {SideFlags::Bottom, 1, 2}}},
        {"a breaker stops the line it ends", {"abcdabc"}, {3, 0}, LR, 0, {{5, 0}},
         {{3, 0}, {4, 0}, {2, 0}, {5, 0}, {1, 0}, {0, 0}},
         {{SideFlags::Right, 0, 2}, {SideFlags::Left, 0, 3}}},
        {"a hole does not", {"ab cdabc"}, {4, 0}, LR, 0, {},
         {{4, 0}, {5, 0}, {3, 0}, {6, 0}, {7, 0}, {1, 0}, {0, 0}},
         {{SideFlags::Right, 0, 3}, {SideFlags::Left, 0, 4}}},
        {"no sides, no lines", {"abc"}, {1, 0}, SideFlags::Null, 2, {}, {{1, 0}}, {}},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        SwapLevel level(test.rows);
        for (auto stone : test.stones)
            Place(level, stone.x, stone.y, "Stone");
        auto pool = OpenPool(level);
        auto hit = std::make_shared<LinedBombHit>();
        hit->side = test.side;
        hit->waveOffset = test.offset;
        hit->Initialize(level.At(test.centre.x, test.centre.y)->GetTempModule(), level.field->GetContext());
        hit->Prepare(false);
        EXPECT_EQ(Coordinates(hit->hitGroup), test.group);
        std::vector<Line> lines;
        for (auto& info : *hit->lineInfos) {
            const int count = info->offset == GridPoint{} ? 0
                              : info->Equal(info->side, 1) ? 1 : -1;
            lines.push_back({info->side, count, info->size});
        }
        EXPECT_EQ(lines, test.lines);
        EXPECT_EQ(hit->hitContext->driver.lock(), hit);

        // Ring r is hit in the r-th frame (0.05 s apart, one frame of 1/16 s each); the centre is
        // not hit; an empty ring 0 takes its frame first.
        std::map<int, int> ringFrame;
        level.field->Scheduler().Start(hit->Logic());
        for (int frame = 0; frame < 8; ++frame) {
            for (std::size_t i = 1; i < test.group.size(); ++i) {
                auto content = level.ContentAt(test.group[i].x, test.group[i].y);
                const int ring = GridPoint::EightSideDistance(test.group[i], test.centre);
                if ((!content || content->destroying()) && !ringFrame.count(ring))
                    ringFrame[ring] = frame;
            }
            level.Frame();
        }
        for (auto& [ring, frame] : ringFrame)
            EXPECT_EQ(frame, ring) << "ring " << ring;
        EXPECT_FALSE(level.ContentAt(test.centre.x, test.centre.y)->destroying());
        level.RunUntil([&] { return pool->IsEmpty(); }, 200);
        pool->Dispose();
    }
}

TEST(LinedBomb, AParallelWaveTurnsItAcrossAndAnythingElseLeavesIt) {
    const auto LR = SideFlags::Left | SideFlags::Right;
    const auto TB = SideFlags::Top | SideFlags::Bottom;
    struct Case {
        const char* name;
        std::shared_ptr<Kovrel::Object> driver;
        HitReason reason;
        SideFlags after;
    };
    auto wave = [](SideFlags side) {
        auto hit = std::make_shared<LinedBombHit>();
        hit->side = side;
        return hit;
    };
    const std::vector<Case> cases{{"vertical wave", wave(TB), HitReason::BombExplosion, LR},
                                  {"horizontal wave", wave(LR), HitReason::BombExplosion, TB},
                                  {"area bomb", std::make_shared<BombHit>(), HitReason::BombExplosion, TB},
                                  {"match", nullptr, HitReason::Matching, TB}};
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        SwapLevel level(Quiet);
        auto bomb = Place<LinedBomb>(level, 2, 2, "LinedV", ItemColorInfo::ByID(1));
        auto context = HitContext::Create(*level.field->GetContext(), level.At(2, 2), test.reason);
        context->driver = test.driver;
        EXPECT_TRUE(bomb->CanBeHit(context));
        EXPECT_EQ(bomb->hit->side, test.after);
    }
    {
        // Set off by the wave of a vertical bomb below it, the bomb in the middle fires along its
        // row; the row's other cells go, the column above it stays but for the first wave's cells.
        SwapLevel level(Quiet);
        auto pool = OpenPool(level);
        auto first = Place<LinedBomb>(level, 2, 0, "LinedV", ItemColorInfo::ByID(1));
        auto middle = Place<LinedBomb>(level, 2, 2, "LinedV", ItemColorInfo::ByID(1));
        first->HitAndScore(HitContext::Create(*level.field->GetContext(), level.At(2, 0), HitReason::Player));
        level.RunUntil([&] { return pool->IsEmpty(); }, 300);
        EXPECT_EQ(middle->hit->side, SideFlags::Left | SideFlags::Right);
        for (int x : {0, 1, 3, 4})
            EXPECT_EQ(level.ContentAt(x, 2), nullptr) << x;
        EXPECT_NE(level.ContentAt(1, 1), nullptr);
        pool->Dispose();
    }
}

TEST(LineExplosionMix, ScoresBothChipsRewardsAtOnceAndEveryWaveSlotItHits) {
    SwapLevel level(Quiet);
    auto pool = OpenPool(level);
    auto centre = Place<Chip>(level, 2, 2, "Lined", ItemColorInfo::ByID(0));
    auto second = Place<Chip>(level, 0, 0, "LinedV", ItemColorInfo::ByID(1));
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<LineExplosionMix>("LineMix"));
    ASSERT_NE(mix, nullptr);
    mix->slot = level.At(2, 2);
    mix->SetChips(centre, second);
    level.field->AddContent(mix);
    EXPECT_EQ(level.score->Value(), 80);
    EXPECT_EQ(mix->colorInfo, ItemColorInfo::ByID(0));
    // The lines were found as it was made: its effect gets them.
    EXPECT_EQ(mix->hit->lineInfos->size(), 4u);
    // The pass would run the mix's logic; here it runs on its own. The row and column of the mix's
    // slot hold eight plain chips besides the centre.
    auto logic = level.field->Scheduler().Start(mix->Logic());
    level.RunUntil([&] { return !level.field->Scheduler().IsRunning(logic) && pool->IsEmpty(); }, 300);
    EXPECT_EQ(level.score->Value(), 80 + 8 * 10);
    pool->Dispose();
}

} // namespace
} // namespace SwapTests
