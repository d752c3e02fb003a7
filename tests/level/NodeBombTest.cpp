/*
 * Checks which contents a node bomb picks, how its nodes leave, and what it scores alone or as
 * half of a mix. The target tests call GetNodeTargets directly and compare sets of cells. The
 * others open the matching pool, start the action with a player's hit or by running a mix's logic
 * on the scheduler, and step frames until the pool is empty, because hits and score are complete
 * only then. Each of them disposes of its pool before the level goes out of scope.
 */
#include "board/Effect.h"
#include "board/HitContext.h"
#include "board/LevelGameplay.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/LinedBomb.h"
#include "level/MixableChipMix.h"
#include "level/NodeBomb.h"
#include "level/NodeBombHit.h"
#include "platform/SpaceContext.h"
#include "tests/level/BombPlacement.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Node bombs: their targets by colour, the nodes they send, the hangs they no longer have, and
// the node bomb as a mix's centre.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Rows = std::vector<std::string>;

// Orders points by column and then by row, which gives std::set the strict ordering it needs to
// keep cells unique.
struct ByPlace {
    bool operator()(GridPoint a, GridPoint b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using Places = std::set<GridPoint, ByPlace>;

// The level is put into the Playing state before the pool opens. The caller keeps the returned
// pool, both to wait for it to empty and to dispose of it.
std::shared_ptr<MatchingPool> OpenPool(SwapLevel& level) {
    level.gameplay->SetState(LevelGameplay::State::Playing, true);
    auto pool = MatchingPool::Get(*level.field->GetContext());
    pool->Open();
    return pool;
}

// Reduces contents to the cells they stand in, so a comparison ignores the order in which targets
// were found. A cell returned twice would also collapse into one entry.
Places Slots(const std::vector<std::shared_ptr<SlotContent>>& contents) {
    Places found;
    for (auto& content : contents)
        found.insert(content->slotModule->Slot()->coordinate);
    return found;
}

// The hit goes to the content directly, with its own slot and the Player reason, so no swap or
// match is needed to start the bomb.
void SetOff(SwapLevel& level, int x, int y) {
    level.ContentAt(x, y)->HitAndScore(HitContext::Create(*level.field->GetContext(), level.At(x, y), HitReason::Player));
}

TEST(NodeBomb, TargetsOneColourWithUniversalChipsAndSparesTheNewestContent) {
    // 'a' red, 'b' green, '*' universal; the bomb sits at (0, 0).
    const Rows rows{"ab*a", "ba*b", "xaab"};
    struct Case {
        const char* name;
        const char* bomb;
        ItemColorInfo colour;
        ItemColorInfo target;
        Places slots;
    };
    // The last string is row y = 0. Red cells are read off as (0, 2) and (3, 2) from the top row,
    // (1, 1) from the middle and (1, 0) and (2, 0) from the bottom, plus the universal chips at
    // (2, 2) and (2, 1), which the green set contains too.
    const Places reds{{0, 2}, {3, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 2}, {2, 1}};
    const Places greens{{1, 2}, {0, 1}, {3, 1}, {3, 0}, {2, 2}, {2, 1}};
    const std::vector<Case> cases{
        {"a red colour bomb", "ColorNode", ItemColorInfo::ByID(0), ItemColorInfo::None, reds},
        {"a plain bomb told green", "ColorBomb", ItemColorInfo::None, ItemColorInfo::ByID(1), greens},
        // Drawn universal, it takes every content of a matchable colour.
        {"a plain bomb told universal", "ColorBomb", ItemColorInfo::None, ItemColorInfo::Universal,
         [&] {
             // The two universal cells are in both sets and count once: 7 + 6 - 2 = 11 cells, or
             // 10 after the spared one is taken out below.
             auto all = reds;
             all.insert(greens.begin(), greens.end());
             return all;
         }()},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        SwapLevel level(rows);
        auto bomb = Place<NodeBomb>(level, 0, 0, test.bomb, test.colour);
        // The first case leaves this at None, so its colour has to come from the bomb itself. The
        // other two bombs have no colour and depend on this value.
        bomb->targetColor = test.target;
        // Made in this match cycle: spared.
        level.ContentAt(3, 2)->birthDate = level.gameplay->matchDate;
        auto expected = test.slots;
        // For green this erases nothing, as (3, 2) holds a red chip; the same line can serve all
        // three cases.
        expected.erase({3, 2});
        EXPECT_EQ(Slots(bomb->GetNodeTargets()), expected);
    }
    // A plain bomb draws its colour from the field with its generator: the same every run, and
    // then every target has it.
    auto drawn = [&](std::int64_t seed) {
        // Each call builds a new level from the seed, so no generator state carries over between
        // the two runs compared below.
        SwapLevel level({"abc", "cab", "xca"}, {.seed = seed});
        auto bomb = Place<NodeBomb>(level, 0, 0, "ColorBomb");
        auto targets = bomb->GetNodeTargets();
        EXPECT_FALSE(targets.empty());
        // Plain equality is enough here because these rows hold no universal chips, which would be
        // targets without having the drawn colour.
        for (auto& target : targets)
            EXPECT_EQ(target->colorInfo(), bomb->targetColor);
        return bomb->targetColor.ID;
    };
    EXPECT_EQ(drawn(3), drawn(3));
}

TEST(NodeBombHit, NodesLeaveOneFrameApartOrAllInOneStepWithoutEffects) {
    for (bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "playing");
        SwapLevel level({"abab", "baba", "xbab"}, {.fastForward = fastForward});
        PrepareBombBodies();
        auto pool = OpenPool(level);
        auto bomb = Place<NodeBomb>(level, 0, 0, "ColorBomb");
        bomb->targetColor = ItemColorInfo::ByID(0);
        std::vector<int> launched;
        int effects = 0;
        // Effects are counted as they enter the space, so the count tells how many nodes have
        // left, not how many have arrived.
        level.space->onItemAdded += [&](const std::shared_ptr<Platform::SpaceEntity>& item) {
            if (std::dynamic_pointer_cast<Kovrel::Effects::Effect>(item))
                ++effects;
        };
        int hits = 0;
        // Counts every content that starts being destroyed, the bomb included.
        level.events().onStartDestroying += [&](const auto&, const auto&) { ++hits; };
        SetOff(level, 0, 0);
        // Entry i of launched is the effect count before frame i is run. The loop ends with the
        // bomb's life, and the limit of 40 stops a bomb that never finishes from hanging the test.
        for (int frame = 0; frame < 40 && bomb->IsAlive(); ++frame) {
            launched.push_back(effects);
            level.Frame();
        }
        EXPECT_FALSE(bomb->IsAlive());
        // Five red chips: one node a frame once the bomb's destroying has begun.
        if (fastForward) {
            EXPECT_EQ(effects, 0);
        } else {
            EXPECT_EQ(effects, 5);
            // Finds the first sample with one effect and expects the next four to rise by one
            // each. If that is sample 3, samples 3 to 7 must read 1, 2, 3, 4, 5. Should no sample
            // read 1, at() throws instead of reading past the end.
            auto first = std::find(launched.begin(), launched.end(), 1) - launched.begin();
            for (int node = 1; node <= 5; ++node)
                EXPECT_EQ(launched.at(static_cast<std::size_t>(first + node - 1)), node) << node;
        }
        level.RunUntil([&] { return pool->IsEmpty(); }, 200);
        // The bomb and its five targets.
        EXPECT_EQ(hits, 6);
        pool->Dispose();
    }
}

TEST(NodeBombHit, ANodeWhoseEffectNeverArrivesStillReachesItsTargetAndThePassCloses) {
    for (const char* template_ : {"BombsTests.Missing", "BombsTests.Bare", "BombsTests.NotAnEffect", "BombsTests.Inert"}) {
        SCOPED_TRACE(template_);
        SwapLevel level({"abab", "xbab"});
        PrepareBombBodies();
        auto pool = OpenPool(level);
        auto bomb = Place<NodeBomb>(level, 0, 0, "ColorBomb");
        // The effect name is replaced before the bomb is set off, so every node of this run uses
        // the template under test.
        bomb->hit->nodeEffect = template_;
        bomb->targetColor = ItemColorInfo::ByID(0);
        // Read after the bomb is placed, so the difference holds only what the explosion earns: 70
        // + 30 = 100.
        const int before = level.score->Value();
        SetOff(level, 0, 0);
        // Both conditions matter: the bomb must be gone and the pool must have emptied, so a node
        // that waited forever for its effect would fail here at the frame limit.
        EXPECT_TRUE(level.RunUntil([&] { return !bomb->IsAlive() && pool->IsEmpty(); }, 200));
        // Three red chips of 10, and the bomb's own 70.
        EXPECT_EQ(level.score->Value() - before, 70 + 3 * 10);
        pool->Dispose();
    }
}

TEST(NodeBomb, MixedWithABombItTurnsItsTargetsIntoCopiesAndSetsThemOffOneByOne) {
    SwapLevel level({"abab", "baba", "abab"});
    PrepareBombBodies();
    auto pool = OpenPool(level);
    auto bomb = Place<NodeBomb>(level, 0, 0, "ColorBomb");
    // This replaces one of the six green chips, which leaves five to be turned into copies.
    auto lined = Place<Chip>(level, 1, 0, "Lined", ItemColorInfo::ByID(1));
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<MixableChipMix>("Mixable"));
    mix->slot = level.At(1, 0);
    mix->SetChips(bomb, lined);
    level.field->AddContent(mix);
    // The bomb was placed without a colour, so this one can only have come from the chip it is
    // mixed with.
    EXPECT_EQ(bomb->targetColor, ItemColorInfo::ByID(1));
    auto logic = level.field->Scheduler().Start(mix->Logic());
    // Wait until the green chips have become lined bombs.
    std::vector<std::shared_ptr<LinedBomb>> copies;
    // The condition runs again on each poll, so the list is rebuilt every time; otherwise the same
    // copies would pile up. The mixed chip is a LinedBomb as well and is left out by identity.
    level.RunUntil([&] {
        copies.clear();
        for (auto& content : level.field->GetContext()->GetMembers<LinedBomb>())
            if (content != lined && content->IsAlive())
                copies.push_back(content);
        return copies.size() == 5;
    }, 100);
    ASSERT_EQ(copies.size(), 5u);
    for (auto& copy : copies)
        EXPECT_EQ(copy->colorInfo(), ItemColorInfo::ByID(1));
    // One copy that nothing can set off (made in this cycle) is tried once and then left.
    copies[2]->birthDate = level.gameplay->matchDate + 1;
    // The wait covers the mix's logic as well as the pool, so a mix that kept retrying the copy it
    // cannot set off would run into the limit of 600.
    EXPECT_TRUE(level.RunUntil([&] { return !level.field->Scheduler().IsRunning(logic) && pool->IsEmpty(); }, 600));
    EXPECT_TRUE(copies[2]->IsAlive());
    std::size_t gone = 0;
    for (auto& copy : copies)
        gone += copy->IsAlive() ? 0 : 1;
    // Four of the five copies go off; the fifth is the one whose birth date was moved ahead.
    EXPECT_EQ(gone, 4u);
    pool->Dispose();
}

TEST(NodeBomb, MixedWithANodeBombItTargetsEveryDestroyableContent) {
    SwapLevel level({"abcd", "bcda"});
    PrepareBombBodies();
    auto pool = OpenPool(level);
    auto bomb = Place<NodeBomb>(level, 0, 0, "ColorBomb");
    auto other = Place<Chip>(level, 1, 0, "ColorBomb");
    level.ContentAt(3, 1)->birthDate = level.gameplay->matchDate;
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<MixableChipMix>("Mixable"));
    mix->slot = level.At(1, 0);
    mix->SetChips(bomb, other);
    level.field->AddContent(mix);
    // Taken after the mix has joined the field, so anything scored by adding it stays out of the
    // difference. Of the eight cells, two hold the mixed bombs and one the new chip, which leaves
    // five chips at 10 points.
    const int before = level.score->Value();
    auto logic = level.field->Scheduler().Start(mix->Logic());
    level.RunUntil([&] { return !level.field->Scheduler().IsRunning(logic) && pool->IsEmpty(); }, 600);
    // Five plain chips (the sixth is new); the other bomb was the mix's.
    EXPECT_EQ(level.score->Value() - before, 5 * 10);
    EXPECT_NE(level.ContentAt(3, 1), nullptr);
    pool->Dispose();
}

} // namespace
} // namespace SwapTests
