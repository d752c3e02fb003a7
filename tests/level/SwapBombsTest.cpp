/*
 * Tests area bombs from the slots their hit collects to the score they pay, and then the mixes
 * that two special chips make. The bomb tests open the field's matching pool by hand, hit a bomb
 * or run a BombHit directly, and dispose of the pool when the work is over. The mix tests partly
 * need no level at all: they prepare a mix from loose chips and run its logic. Scores and reaches
 * follow from the catalogue that SwapLevel loads, so a change of its numbers changes the sums
 * expected here.
 */
#include "board/HitContext.h"
#include "board/LevelEvents.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "level/BombHit.h"
#include "level/ChipMixRecipe.h"
#include "level/ExplosionMix.h"
#include "level/IMixableChip.h"
#include "level/MixableChipMix.h"
#include "serialization/EngineErrorLog.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Area bombs, their hit, and chip mixes.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Rows = std::vector<std::string>;

// A five by five board without a match.
const Rows Quiet{"abcda", "cdabc", "abcda", "cdabc", "abcda"};

// Runs frames with the field's pool open until every ticket is back.
void Settle(SwapLevel& level) {
    // An empty pool means that all work begun by a hit has ended. The wait stops after 200 frames
    // at the latest, and the checks that follow then fail instead of the test hanging.
    auto pool = MatchingPool::Get(*level.field->GetContext());
    level.RunUntil([&] { return pool->IsEmpty(); }, 200);
}

// Sets the state to Playing and opens the pool, standing in for the matching pass that would do so
// in play. The caller disposes of the returned pool.
std::shared_ptr<MatchingPool> OpenPool(SwapLevel& level) {
    level.gameplay->SetState(LevelGameplay::State::Playing, true);
    auto pool = MatchingPool::Get(*level.field->GetContext());
    pool->Open();
    return pool;
}

TEST(AreaHit, ReachesByDistanceAndKindAndAlwaysTheCentre) {
    struct Case {
        int distance;
        BombHit::DistanceType type;
        std::size_t slots;
    };
    // Eight reaches a square of side 2 * distance + 1, so 9 slots for 1 and 25 for 2. Four reaches
    // a diamond: 1 + 4 = 5 slots for 1, and 1 + 4 + 8 = 13 for 2. From the centre of a five by
    // five board even distance 2 stays inside the edges, so no slot is lost.
    const std::vector<Case> cases{{1, BombHit::DistanceType::Eight, 9},
                                  {1, BombHit::DistanceType::Four, 5},
                                  {0, BombHit::DistanceType::Eight, 1},
                                  {2, BombHit::DistanceType::Four, 13},
                                  {2, BombHit::DistanceType::Eight, 25}};
    for (auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.distance) + (test.type == BombHit::DistanceType::Four ? " four" : " eight"));
        SwapLevel level(Quiet, {.fastForward = true});
        auto pool = OpenPool(level);
        BombHit hit;
        hit.distance = test.distance;
        hit.distanceType = test.type;
        hit.Initialize(level.At(2, 2)->GetTempModule(), level.field->GetContext());
        hit.Prepare();
        EXPECT_EQ(hit.hitGroup.size(), test.slots);
        EXPECT_EQ(hit.hitContext->reason, HitReason::BombExplosion);
        // A plain chip has a reward of 10 in the catalogue, so nine slots sum to 90.
        hit.Logic().RunToEnd();
        // The points are summed, not credited.
        EXPECT_EQ(hit.scorePoints, static_cast<int>(test.slots) * 10);
        EXPECT_EQ(level.score->Value(), 0);
        pool->Dispose();
    }
    {
        // A content already being destroyed is left out, unless it is at the centre; a reused hit
        // starts from an empty group.
        SwapLevel level(Quiet, {.fastForward = true});
        auto pool = OpenPool(level);
        auto context = level.field->GetContext();
        // Both contents begin to be destroyed before the bomb's hit is prepared: one is a
        // neighbour of the centre, the other is the centre itself.
        for (GridPoint at : {GridPoint(1, 1), GridPoint(2, 2)})
            level.ContentAt(at.x, at.y)->Hit(HitContext::Create(*context, level.At(at.x, at.y), HitReason::Matching));
        BombHit hit;
        hit.Initialize(level.At(2, 2)->GetTempModule(), context);
        hit.Prepare();
        // The default reach gives nine slots here. Without (1, 1) eight are left, and the centre
        // comes last in the group.
        EXPECT_EQ(hit.hitGroup.size(), 8u);
        EXPECT_EQ(hit.hitGroup.back(), level.At(2, 2));
        EXPECT_EQ(std::count(hit.hitGroup.begin(), hit.hitGroup.end(), level.At(1, 1)), 0);
        // From the corner the square covers (0, 0), (1, 0), (0, 1) and (1, 1). The last one is
        // already being destroyed, so three remain; a group kept from the first use would hold
        // more.
        hit.Initialize(level.At(0, 0)->GetTempModule(), context);
        hit.Prepare();
        EXPECT_EQ(hit.hitGroup.size(), 3u);
        pool->Dispose();
    }
}

TEST(AreaBomb, CreditsItsRewardWithWhatItsHitScoredOnceItHasExploded) {
    SwapLevel level({"abc", "cEa", "bca"}, {.fastForward = true});
    auto bomb = std::dynamic_pointer_cast<Bomb>(level.ContentAt(1, 1));
    ASSERT_NE(bomb, nullptr);
    // Placed: the reward waits for the explosion.
    EXPECT_EQ(bomb->scoreReward(), 0);
    // The catalogue's reward of 50 has moved from scoreReward to scorePoints, so the hit itself
    // credits nothing.
    EXPECT_EQ(bomb->scorePoints, 50);
    std::vector<int> added;
    level.scriptEvents->onAddScore += [&](int points) { added.push_back(points); };
    auto pool = OpenPool(level);
    bomb->HitAndScore(HitContext::Create(*level.field->GetContext(), level.At(1, 1), HitReason::Matching));
    Settle(level);
    pool->Dispose();
    // Eight plain chips at 10 make 80, and the bomb's own 50 brings it to 130. It arrives as one
    // event, not as nine.
    EXPECT_EQ(added, std::vector<int>{130});
    EXPECT_FALSE(bomb->IsAlive());
    EXPECT_EQ(level.Rows(), (Rows{"...", "...", "..."}));
}

TEST(AreaBomb, ABombInRangeOfAnotherGoesOffByItsHit) {
    SwapLevel level({"abcd", "cEFb", "bcab"}, {.fastForward = true});
    int explosions = 0;
    level.events().onHit += [&](const std::shared_ptr<HitContext>& hit) {
        // The comparison adds 1 when true. The hit that sets off the first bomb has the reason
        // Matching and is not counted.
        explosions += hit->reason == HitReason::BombExplosion;
    };
    auto pool = OpenPool(level);
    auto first = level.ContentAt(1, 1);
    auto second = level.ContentAt(2, 1);
    first->HitAndScore(HitContext::Create(*level.field->GetContext(), level.At(1, 1), HitReason::Matching));
    Settle(level);
    pool->Dispose();
    EXPECT_EQ(explosions, 2);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_FALSE(second->IsAlive());
    // The first bomb reaches columns 0 to 2 and the second columns 1 to 3, so the board is empty
    // only if both went off.
    EXPECT_EQ(level.Rows(), (Rows{"....", "....", "...."}));
}

TEST(AreaBomb, KeepsItsKeysThroughACopy) {
    // The level is built for its catalogue, from which GetItem takes the prototype.
    SwapLevel level({"ab"});
    auto prototype = LevelContent::GetItem<Bomb>("Bomb");
    ASSERT_NE(prototype, nullptr);
    auto copy = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
    // The catalogue stores 3 for activationType, which reads back as both flags together.
    EXPECT_EQ(copy->activationType, BombActivationType::DoubleTap | BombActivationType::Swap);
    EXPECT_EQ(copy->scoreReward(), 50);
    ASSERT_NE(copy->hit, nullptr);
    // The copy has a hit of its own. With a shared one, the group and points gathered by one bomb
    // would show up in another.
    EXPECT_NE(copy->hit, prototype->hit);
    EXPECT_EQ(copy->hit->distance, 1);
    EXPECT_EQ(copy->hit->distanceType, BombHit::DistanceType::Eight);
}

TEST(ChipMixRecipe, IsFoundForEitherOrderAndHashesAlike) {
    ChipMixRecipe recipe("A", "B", "AB");
    EXPECT_TRUE(recipe.Equals("A", "B"));
    EXPECT_TRUE(recipe.Equals("B", "A"));
    EXPECT_FALSE(recipe.Equals("A", "A"));
    // The result differs on purpose: two recipes are equal by their pair of chips, whatever they
    // produce.
    ChipMixRecipe swapped("B", "A", "Other");
    EXPECT_TRUE(recipe.Equals(swapped));
    EXPECT_EQ(recipe.GetHashCode(), swapped.GetHashCode());
    std::unordered_set<std::int32_t> hashes{recipe.GetHashCode()};
    EXPECT_EQ(hashes.count(swapped.GetHashCode()), 1u);
    EXPECT_FALSE(recipe.Equals(ChipMixRecipe("A", "C", "AB")));
}

// A special chip that mixes by priority.
class MixingChip final : public DestroyableContent<Chip>, public IMixableChip {
public:
    int priority = 0;
    // The partner handed over by PrepareMixWith; it stays null on the chip that does not lead.
    std::shared_ptr<Chip> took;
    int logicRuns = 0;
    int MixPriority() const override { return priority; }
    void SetMixPriority(int value) override { priority = value; }
    void PrepareMixWith(const std::shared_ptr<Chip>& secondChip) override { took = secondChip; }
    Kovrel::Routine MixLogic() override { return Run(this); }

private:
    // The routine holds a plain pointer, so the chip must stay alive until the routine has run.
    static Kovrel::Routine Run(MixingChip* self) {
        ++self->logicRuns;
        co_return;
    }
};

std::shared_ptr<MixingChip> Mixing(int priority) {
    auto chip = std::make_shared<MixingChip>();
    chip->priority = priority;
    return chip;
}

TEST(MixableChipMix, TheLowerPriorityLeadsAndATieGoesToTheSecondChip) {
    struct Case {
        int first;
        int second;
        bool firstLeads;
    };
    // The lower number leads: 2 with 1 gives the lead to the second chip, 1 with 2 to the first.
    // Equal numbers fall to the second.
    for (auto test : {Case{2, 1, false}, Case{1, 2, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(std::to_string(test.first) + " with " + std::to_string(test.second));
        auto a = Mixing(test.first);
        auto b = Mixing(test.second);
        auto mix = std::make_shared<MixableChipMix>();
        mix->Prepare(a, b);
        auto lead = test.firstLeads ? a : b;
        auto other = test.firstLeads ? b : a;
        EXPECT_EQ(mix->center, lead);
        EXPECT_EQ(mix->second, other);
        EXPECT_EQ(lead->took, other);
        EXPECT_TRUE(a->destroyed && b->destroyed);
        // The second is taken away; the centre stays for its logic.
        EXPECT_FALSE(other->IsAlive());
        EXPECT_TRUE(lead->IsAlive());
        mix->Logic().RunToEnd();
        EXPECT_EQ(lead->logicRuns, 1);
    }
}

TEST(MixableChipMix, TwoChipsThatCannotMixAreAnErrorAndAnEmptyMix) {
    std::vector<std::string> errors;
    // The sink is shared and this one writes to a local vector. It therefore has to be replaced by
    // the previous one before the test ends.
    auto previous = Kovrel::Serialization::EngineErrorLog::SetSink([&](const std::string& text) { errors.push_back(text); });
    auto a = std::make_shared<Bomb>();
    auto b = std::make_shared<Bomb>();
    auto mix = std::make_shared<MixableChipMix>();
    mix->Prepare(a, b);
    // The logic must also come to its end when there is no chip to lead it.
    mix->Logic().RunToEnd();
    Kovrel::Serialization::EngineErrorLog::SetSink(previous);
    EXPECT_EQ(errors, std::vector<std::string>{"At least one of the chips must be mixable with the second one"});
    EXPECT_EQ(mix->mixable, nullptr);
    EXPECT_TRUE(a->IsAlive());
    EXPECT_FALSE(a->destroyed);
}

TEST(ChipMix, TakesTheFirstKnownColourOfItsChips) {
    auto coloured = [](ItemColorInfo colour) {
        auto bomb = std::make_shared<Bomb>();
        bomb->SetColorInfo(colour);
        return std::static_pointer_cast<Chip>(bomb);
    };
    ExplosionMix mix;
    mix.ApplyColor(coloured(ItemColorInfo::ByID(2)), coloured(ItemColorInfo::ByID(3)));
    EXPECT_EQ(mix.colorInfo, ItemColorInfo::ByID(2));
    // A universal colour does not count as known, so the second chip decides. If neither is known,
    // the mix falls back to KnownRandom.
    mix.ApplyColor(coloured(ItemColorInfo::Universal), coloured(ItemColorInfo::ByID(3)));
    EXPECT_EQ(mix.colorInfo, ItemColorInfo::ByID(3));
    mix.ApplyColor(coloured(ItemColorInfo::Universal), coloured(ItemColorInfo::None));
    EXPECT_EQ(mix.colorInfo.type, ItemColor::KnownRandom);
}

TEST(ExplosionMix, ScoresOnlyItsChipsRewardsWhenItIsMadeAndWaitsForTheMatchingPass) {
    SwapLevel level({"ab", "ba"});
    auto chipA = std::dynamic_pointer_cast<Chip>(level.ContentAt(0, 0));
    auto chipB = std::dynamic_pointer_cast<Chip>(level.ContentAt(1, 0));
    // SetScoreReward is reached through IDestroyable, not through Chip. The new rewards replace
    // the catalogue's 10, so the mix should credit 20 + 30 = 50.
    dynamic_cast<IDestroyable&>(*chipA).SetScoreReward(20);
    dynamic_cast<IDestroyable&>(*chipB).SetScoreReward(30);
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<ExplosionMix>("BombMix"));
    ASSERT_NE(mix, nullptr);
    // The slot and both chips have to be set before AddContent, because the mix takes up its chips
    // as it is added.
    mix->slot = level.At(1, 0);
    mix->SetChips(chipB, chipA);
    level.field->AddContent(mix);
    EXPECT_EQ(level.score->Value(), 50);
    // Both chips are taken off the board at once.
    EXPECT_TRUE(chipA->destroyed && chipB->destroyed);
    EXPECT_EQ(level.Rows(), (Rows{"ab", ".."}));
    // No matching pass comes: nothing is hit, the mix waits.
    int hits = 0;
    level.events().onHit += [&](const std::shared_ptr<HitContext>&) { ++hits; };
    level.Frames(10);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(mix->IsAlive());
    EXPECT_EQ(level.score->Value(), 50);
}

TEST(ChipMix, WithoutTwoChipsItKillsItself) {
    SwapLevel level({"ab"});
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<ExplosionMix>("BombMix"));
    // SetChips was not called, so the mix ends while it is being added, without a frame having
    // passed.
    level.field->AddContent(mix);
    EXPECT_FALSE(mix->IsAlive());
}

} // namespace
} // namespace SwapTests
