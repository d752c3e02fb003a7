/*
 * Checks which slot the chip physics pick as a chip's next one, on small boards written out as
 * rows of text. A test fills the board, bakes its slots so that they know their falling targets,
 * and then asks the physic directly or through a chip. Gravity comes from a per-slot table, which
 * replaces the default downward direction once its Gravitation joins the field. The realistic rule
 * also needs OnStartGravity after the bake, since that call gathers the slots fed by generators.
 * The last tests compare the stored text of the table and the physics exactly, so key order and
 * number format count.
 */
#include "tests/board/SlotFixtures.h"

#include "board/Chip.h"
#include "board/EachSlotGravitationVariable.h"
#include "board/ExplosionParameters.h"
#include "board/Gravitation.h"
#include "board/RealisticChipPhysic.h"
#include "board/SimpleChip.h"
#include "board/StraightChipPhysic.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where a chip falls next: the straight and realistic rules, the generator-fed slots, the per-slot
// gravity table and the stored forms of the physic and the table.
namespace {

using namespace SlotTests;
using KMatchThree::Core::ChipPhysic;
using KMatchThree::Core::EachSlotGravitationVariable;
using KMatchThree::Core::Gravitation;
using KMatchThree::Core::RealisticChipPhysic;
using KMatchThree::Core::SimpleChip;
using KMatchThree::Core::StraightChipPhysic;
using Kovrel::Serialization::Serializator;
using Platform::SideFlags;

using SlotList = std::vector<std::shared_ptr<Slot>>;

// A board with a physic of kind P, registered before any chip.
template <class P> struct RuleBoard : Board {
    // The seed reaches the field through Board, so two boards with equal rows and an equal seed
    // repeat each other's random picks.
    explicit RuleBoard(const std::vector<std::string>& rows, std::int64_t seed = 7) : Board(rows, seed) {
        // The physic is already built here although it is declared last: member initialisers run
        // before the constructor's body.
        field->AddContent(physic);
    }

    std::shared_ptr<SimpleChip> Chip(int x, int y) {
        auto chip = std::make_shared<SimpleChip>();
        // The chip is moved onto its slot's position before it is put in, so it starts without an
        // offset.
        chip->SetPosition(At(x, y)->Position());
        return Put(x, y, chip);
    }
    // Asks the rule about the slot itself, so no chip has to stand there. A null result means
    // there is nowhere to fall.
    std::shared_ptr<Slot> Next(int x, int y) { return physic->GetFallingSlot(At(x, y)); }

    std::shared_ptr<P> physic = std::make_shared<P>();
};

// Call this after the bake, as the tests here do. Slots left out of the entries lose their default
// direction too, so an empty list stops the whole board.
std::shared_ptr<Gravitation> Gravity(Board& board, std::vector<std::pair<GridPoint, SideFlags>> entries) {
    auto table = std::make_shared<EachSlotGravitationVariable>();
    for (auto& [coordinate, flags] : entries)
        table->directions.Set(coordinate, flags);
    auto gravitation = std::make_shared<Gravitation>();
    // The table has to be set before the gravitation joins the field; one that joins without a
    // table only logs a message and keeps the default directions.
    gravitation->SetupVariable(table);
    board.field->AddContent(gravitation);
    return gravitation;
}

TEST(FallingRules, TheStraightRuleFallsIntoTheFirstFreeSlotBelow) {
    struct Case {
        const char* name;
        std::function<void(RuleBoard<StraightChipPhysic>&)> below;
        // No value means that the chip has no next slot and therefore counts as stable.
        std::optional<GridPoint> expected;
    };
    // A wall of the kind Hole is passed, not entered: from (0, 2) the chip gets (0, 0) as its next
    // slot, skipping (0, 1). A plain TWall in the same place stops it.
    auto hole = [](RuleBoard<StraightChipPhysic>& board) {
        auto wall = std::make_shared<TWall>();
        wall->blockingType = Block::BlockingType::Hole;
        board.Put(0, 1, wall);
    };
    for (const Case& test : {Case{"empty", [](auto&) {}, GridPoint(0, 1)},
                             Case{"chip", [](auto& board) { board.Chip(0, 1); }, std::nullopt},
                             Case{"obstacle", [](auto& board) { board.template Put<TWall>(0, 1); }, std::nullopt},
                             Case{"hole", hole, GridPoint(0, 0)}}) {
        RuleBoard<StraightChipPhysic> board({".", ".", "."});
        test.below(board);
        // The content below is in place before the bake, while the falling chip comes after it.
        board.slots->Bake();
        auto chip = board.Chip(0, 2);
        auto next = chip->GetNextSlot();
        EXPECT_EQ(next, test.expected ? board.At(test.expected->x, test.expected->y) : nullptr) << test.name;
        EXPECT_EQ(chip->IsStable(), !test.expected) << test.name;
    }
    // A side that leads off the board has no slot, so null must count as unavailable and not be
    // followed.
    EXPECT_FALSE(ChipPhysic::IsAvailableForFalling(nullptr));
}

TEST(FallingRules, SeveralStraightTargetsArePickedAtRandomFromTheLevelSeed) {
    // Builds a fresh board for each call, so a repeated seed starts from the same random state and
    // not from where the last call left off.
    auto picks = [](std::int64_t seed) {
        RuleBoard<StraightChipPhysic> board({"..", ".."}, seed);
        board.slots->Bake();
        Gravity(board, {{GridPoint(1, 1), SideFlags::Bottom | SideFlags::Left}});
        // The sides come in the slot's own order, Left before Bottom, whatever order the flags
        // were joined in. A pick by index depends on that order to be repeatable.
        EXPECT_EQ(board.At(1, 1)->falling.Keys(), (std::vector<SideFlags>{SideFlags::Left, SideFlags::Bottom}));
        std::vector<GridPoint> seen;
        for (int i = 0; i < 40; ++i)
            seen.push_back(board.Next(1, 1)->coordinate);
        return seen;
    };
    auto first = picks(99);
    // Both targets have to turn up among the 40 picks; a rule that took the first free side would
    // give only one of them.
    EXPECT_NE(std::find(first.begin(), first.end(), GridPoint(0, 1)), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), GridPoint(1, 0)), first.end());
    EXPECT_EQ(picks(99), first);
}

// A diagonal slot is refused when a chip stands above and the side neighbour over that diagonal is
// open, because the slot can be filled from there. It is also refused when a generator feeds it.
// With both diagonals allowed, the left one wins.
TEST(FallingRules, TheRealisticRuleSlidesDiagonallyUnlessAnOpenSideNeighbourFeedsTheTarget) {
    using Setup = std::function<void(RuleBoard<RealisticChipPhysic>&)>;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Setup setup;
        std::optional<GridPoint> expected;
    };
    const std::vector<std::string> full{"...", "...", "..."};
    auto chipAbove = [](auto& board) { board.Chip(1, 2); };
    // The sliding chip stands at (1, 1) on a wall at (1, 0).
    for (const Case& test : {
             // Both (0, 0) and (2, 0) are free here, so this case also fixes the left side as the
             // first choice.
             Case{"open left, nothing above", full, [](auto&) {}, GridPoint(0, 0)},
             Case{"open sides, a chip above", full, chipAbove, std::nullopt},
             Case{"blocked left, a chip above", full,
                  [&](auto& board) {
                      // The wall at (0, 1) closes the way into (0, 0) from above, which leaves
                      // that slot to the sliding chip even with another chip waiting over it.
                      chipAbove(board);
                      board.template Put<TWall>(0, 1);
                  },
                  GridPoint(0, 0)},
             Case{"no left slot, a chip above", {"...", " ..", "..."}, chipAbove, GridPoint(0, 0)},
             Case{"down-left taken, blocked right", full,
                  [&](auto& board) {
                      // Each side fails or passes for its own reason: (0, 0) is occupied, while
                      // the wall at (2, 1) keeps (2, 0) from being filled from above.
                      chipAbove(board);
                      board.Chip(0, 0);
                      board.template Put<TWall>(2, 1);
                  },
                  GridPoint(2, 0)},
             Case{"generator-fed down-left", full,
                  [](auto& board) { board.template Put<TGenerator>(0, 2); }, GridPoint(2, 0)},
         }) {
        RuleBoard<RealisticChipPhysic> board(test.rows);
        // The wall under the chip rules out the straight fall, which would otherwise be taken
        // before any diagonal.
        board.template Put<TWall>(1, 0);
        test.setup(board);
        board.slots->Bake();
        // Without this step the generator case would have no fed slots to avoid: column 0 is
        // marked as fed only here, from the baked targets.
        board.physic->OnStartGravity();
        auto chip = board.Chip(1, 1);
        auto next = chip->GetNextSlot();
        EXPECT_EQ(next, test.expected ? board.At(test.expected->x, test.expected->y) : nullptr) << test.name;
    }
}

TEST(FallingRules, TheRealisticRuleFallsStraightFirst) {
    RuleBoard<RealisticChipPhysic> board({"..", ".."});
    board.slots->Bake();
    EXPECT_EQ(board.physic->slots(), board.slots);
    // The straight fall is found without OnStartGravity; only the diagonal cases above prepare the
    // generator-fed slots first.
    EXPECT_EQ(board.Next(1, 1), board.At(1, 0));
    // The inner straight rule is no member of the field: its picks do not draw from the physic's
    // generator, which the field derived from the seed.
    EXPECT_EQ(board.physic->straightPhysic->Space(), nullptr);
    // The last drawn number is compared before and after a pick, which shows whether the pick drew
    // from this generator.
    auto last = board.physic->Random().Last();
    board.Next(1, 1);
    EXPECT_EQ(board.physic->Random().Last(), last);
}

TEST(FallingRules, GeneratorFedSlotsFollowFallingTargetsAndStopAtBlocks) {
    {
        RuleBoard<RealisticChipPhysic> board({".", ".", "."});
        board.Put<TGenerator>(0, 2);
        board.slots->Bake();
        board.physic->OnStartGravity();
        // The walk begins at the generator's own slot and follows the falling targets down, so the
        // order runs from (0, 2) to (0, 0).
        EXPECT_EQ(board.physic->straightSlots, (SlotList{board.At(0, 2), board.At(0, 1), board.At(0, 0)}));
        EXPECT_EQ(board.physic->closed, board.physic->straightSlots);
        EXPECT_TRUE(board.physic->opened.empty());

        // A block that came after the bake is not entered, nor passed.
        board.Put<TWall>(0, 1);
        // Each start of gravity gathers the list anew: (0, 1) and (0, 0) from the first run must
        // not linger behind the new wall.
        board.physic->OnStartGravity();
        EXPECT_EQ(board.physic->straightSlots, SlotList{board.At(0, 2)});
    }
    RuleBoard<RealisticChipPhysic> blocked({".", "."});
    blocked.Put<TGenerator>(0, 1);
    blocked.Put<TWall>(0, 1);
    blocked.slots->Bake();
    blocked.physic->OnStartGravity();
    // The generator's own slot is tested like the others, so a block on it leaves nothing fed, not
    // even the starting slot.
    EXPECT_TRUE(blocked.physic->straightSlots.empty());
}

TEST(FallingRules, GravitationGivesEachSlotTheStraightSidesOfItsEntry) {
    RuleBoard<StraightChipPhysic> board({"...", "...", "..."});
    board.slots->Bake();
    // Lets the table hold an entry without any side, which is a listed slot with no direction.
    auto flagsOf = [](int value) { return static_cast<SideFlags>(value); };
    Gravity(board, {{GridPoint(1, 1), SideFlags::Top},
                    {GridPoint(0, 0), SideFlags::Bottom | SideFlags::Left | SideFlags::Top | SideFlags::Right},
                    {GridPoint(2, 2), flagsOf(0)},
                    {GridPoint(2, 1), SideFlags::BottomLeft | SideFlags::TopRight}});

    // The order is Right, Top, Left, Bottom, which is not the order of the stored numbers 1, 4, 2,
    // 8.
    EXPECT_EQ(board.At(0, 0)->falling.Keys(),
              (std::vector<SideFlags>{SideFlags::Right, SideFlags::Top, SideFlags::Left, SideFlags::Bottom}));
    EXPECT_EQ(board.At(0, 0)->falling.At(SideFlags::Right).lock(), board.At(1, 0));
    // A side that points off the board stays among the keys with an empty target, so a reader of
    // the targets has to expect null.
    EXPECT_EQ(board.At(0, 0)->falling.At(SideFlags::Left).lock(), nullptr);
    // Four ways to end up without a direction: (2, 2) has an entry of 0, (2, 1) has only diagonal
    // sides, which are dropped, and the other two have no entry.
    for (GridPoint unlisted : {GridPoint(2, 2), GridPoint(2, 1), GridPoint(1, 0), GridPoint(0, 2)})
        EXPECT_TRUE(board.At(unlisted.x, unlisted.y)->falling.Empty()) << unlisted.x << "," << unlisted.y;

    // Gravity points up here; the slot above has no direction, so the chip rests there.
    auto chip = board.Chip(1, 1);
    // The reaction moves the chip to its new slot at once, without a frame being run.
    EXPECT_TRUE(chip->GravityReaction());
    EXPECT_EQ(chip->slotModule->Slot(), board.At(1, 2));
    EXPECT_TRUE(chip->IsStable());

    // Later bakes keep the directions and recompute only the targets.
    board.slots->Bake();
    // A bake that restored the defaults would show Bottom here, and (1, 0) below would no longer
    // be empty.
    EXPECT_EQ(board.At(1, 1)->falling.Keys(), std::vector<SideFlags>{SideFlags::Top});
    EXPECT_EQ(board.At(1, 1)->falling.At(SideFlags::Top).lock(), board.At(1, 2));
    EXPECT_TRUE(board.At(1, 0)->falling.Empty());
}

TEST(FallingRules, AnEmptyTableStopsTheBoardWhileAMissingTableKeepsTheDefaults) {
    RuleBoard<StraightChipPhysic> board({".", "."});
    board.slots->Bake();
    Gravity(board, {});
    EXPECT_TRUE(board.At(0, 1)->falling.Empty());
    // The slot below is free, so it is the missing direction alone that keeps the chip at rest.
    EXPECT_TRUE(board.Chip(0, 1)->IsStable());

    RuleBoard<StraightChipPhysic> untouched({".", "."});
    untouched.slots->Bake();
    auto gravitation = std::make_shared<Gravitation>();
    // Only its own table kind is taken.
    gravitation->SetupVariable(std::make_shared<KMatchThree::Core::CountVariable>());
    EXPECT_EQ(gravitation->info, nullptr);
    // The capture has to exist before AddContent, which is where the message is logged.
    PindlewoodTests::LogCapture log;
    untouched.field->AddContent(gravitation);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Gravitation without a direction table: the default "
                                                    "directions are kept."});
    EXPECT_EQ(untouched.At(0, 1)->falling.Keys(), std::vector<SideFlags>{SideFlags::Bottom});
    EXPECT_EQ(untouched.Chip(0, 1)->GetNextSlot(), untouched.At(0, 0));
    // Types are compared by address: TypeOf gives one shared descriptor for a type.
    EXPECT_EQ(gravitation->GetVariables().back(), &Kovrel::Utilities::TypeOf<EachSlotGravitationVariable>());
}

TEST(FallingRules, TheGravityTableIsStoredAsTwoListsAndFollowsMovedSlots) {
    EachSlotGravitationVariable table;
    table.directions.Add(GridPoint(1, 2), SideFlags::Left | SideFlags::Bottom);
    table.directions.Add(GridPoint(0, 0), SideFlags::Top);
    table.directions.Add(GridPoint(3, 1), SideFlags::Right);
    std::string text = Serializator::ToTextData(table);
    // Both lists keep the order in which entries were added, and position alone pairs them. A
    // value is the sum of its flags: Left 2 and Bottom 8 give the "10" of 1x2.
    EXPECT_EQ(text, " {\n\t\"type\":\"KMatchThree.Core.EachSlotGravitationVariable\",\n"
                    "\t\"directionKeys\":{\n\t\t\"1x2\",\n\t\t\"0x0\",\n\t\t\"3x1\"\n\t},\n"
                    "\t\"directionValues\":{\n\t\t\"10\",\n\t\t\"4\",\n\t\t\"1\"\n\t}\n}");

    auto back = Serializator::FromTextData<EachSlotGravitationVariable>(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->directions.Keys(), table.directions.Keys());
    EXPECT_EQ(back->directions.At(GridPoint(1, 2)), SideFlags::Left | SideFlags::Bottom);

    // Pairs as far as the shorter list goes; a repeated key replaces the earlier value.
    auto uneven = Serializator::FromTextData<EachSlotGravitationVariable>(
        R"( {"type":"KMatchThree.Core.EachSlotGravitationVariable",)"
        R"("directionKeys":{"1x2","0x0","1x2"},"directionValues":{"8","4"}})");
    ASSERT_NE(uneven, nullptr);
    EXPECT_EQ(uneven->directions.Keys(), (std::vector<GridPoint>{GridPoint(1, 2), GridPoint(0, 0)}));
    // Two values serve three keys: 1x2 takes 8 and 0x0 takes 4. The second 1x2 has no value and
    // must not disturb the first.
    EXPECT_EQ(uneven->directions.At(GridPoint(1, 2)), SideFlags::Bottom);
    auto repeated = Serializator::FromTextData<EachSlotGravitationVariable>(
        R"( {"type":"KMatchThree.Core.EachSlotGravitationVariable",)"
        R"("directionKeys":{"1x2","0x0","1x2"},"directionValues":{"8","4","1"}})");
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(repeated->directions.Count(), 2u);
    // With a third value the second 1x2 is paired with 1, so Right replaces the Bottom read from 8
    // and the count stays at two.
    EXPECT_EQ(repeated->directions.At(GridPoint(1, 2)), SideFlags::Right);

    // The moved entry overwrites the Top that (0, 0) had, and the key (1, 2) disappears, so three
    // entries become two.
    table.MoveSlot(GridPoint(1, 2), GridPoint(0, 0));
    EXPECT_EQ(table.directions.Keys(), (std::vector<GridPoint>{GridPoint(0, 0), GridPoint(3, 1)}));
    EXPECT_EQ(table.directions.At(GridPoint(0, 0)), SideFlags::Left | SideFlags::Bottom);
    // Onto itself, or from a slot without an entry, nothing changes.
    table.MoveSlot(GridPoint(3, 1), GridPoint(3, 1));
    // A source without an entry must not clear the target's own direction.
    table.MoveSlot(GridPoint(5, 5), GridPoint(3, 1));
    EXPECT_EQ(table.directions.At(GridPoint(3, 1)), SideFlags::Right);
    table.RemoveSlot(GridPoint(0, 0));
    EXPECT_EQ(table.directions.Keys(), std::vector<GridPoint>{GridPoint(3, 1)});
}

TEST(FallingRules, ThePhysicStoresItsBounceSettingsOnlyWhileBouncingIsOn) {
    StraightChipPhysic plain;
    plain.SetID("Plain");
    // With bouncing off the text ends at that key: the impulse limits and the landing parameters
    // are left out.
    EXPECT_EQ(Serializator::ToTextData(plain),
              " {\n\t\"type\":\"KMatchThree.Core.StraightChipPhysic\",\n\t\"ID\":\"Plain\",\n"
              "\t\"storageElementFlags\":\"0\",\n\t\"ID\":\"Plain\",\n\t\"acceleration\":\"20\",\n"
              "\t\"speedMax\":\"17\",\n\t\"speedInitial\":\"4\",\n\t\"bouncing\":\"0\"\n}");

    RealisticChipPhysic bouncy;
    bouncy.SetID("Bouncy");
    bouncy.bouncing = true;
    bouncy.acceleration = 30;
    bouncy.impulsMax = 4;
    bouncy.landBouncing->radius = 1.5f;
    bouncy.landBouncing->force = 2;
    std::string text = Serializator::ToTextData(bouncy);
    // Once bouncing is on, all its settings are written, including impulsMin, which still has its
    // default of 0.5.
    EXPECT_EQ(text, " {\n\t\"type\":\"KMatchThree.Core.RealisticChipPhysic\",\n\t\"ID\":\"Bouncy\",\n"
                    "\t\"storageElementFlags\":\"0\",\n\t\"ID\":\"Bouncy\",\n\t\"acceleration\":\"30\",\n"
                    "\t\"speedMax\":\"17\",\n\t\"speedInitial\":\"4\",\n\t\"bouncing\":\"1\",\n"
                    "\t\"impulsMin\":\"0.5\",\n\t\"impulsMax\":\"4\",\n\t\"landBouncing\":{\n"
                    "\t\t\"type\":\"KMatchThree.Core.ExplosionParameters\",\n\t\t\"radius\":\"1.5\",\n"
                    "\t\t\"force\":\"2\"\n\t}\n}");
    // Reading through the base class shows that the stored type picks the class to create; writing
    // the result again must give the same text.
    auto back = Serializator::FromTextData<ChipPhysic>(text);
    ASSERT_NE(std::dynamic_pointer_cast<RealisticChipPhysic>(back), nullptr);
    EXPECT_EQ(Serializator::ToTextData(*back), text);

    // The bounce keys are read only after a "bouncing" that is on; short names are accepted.
    auto off = Serializator::FromTextData<ChipPhysic>(
        R"( {"type":"StraightChipPhysic","speedMax":"9","bouncing":"0","impulsMin":"3"})");
    ASSERT_NE(std::dynamic_pointer_cast<StraightChipPhysic>(off), nullptr);
    EXPECT_FLOAT_EQ(off->speedMax, 9);
    // The stored 3 is passed over because bouncing is 0, so the default stays. The next check
    // covers a key that is absent altogether.
    EXPECT_FLOAT_EQ(off->impulsMin, 0.5f);
    EXPECT_FLOAT_EQ(off->speedInitial, 4);

    // A clone builds an inner straight rule of its own.
    auto realistic = std::make_shared<RealisticChipPhysic>();
    auto clone = Kovrel::Serialization::ISerializableExtensions::Clone(realistic);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->straightPhysic, nullptr);
    // A shared inner rule would tie the clone to the physic it was copied from.
    EXPECT_NE(clone->straightPhysic, realistic->straightPhysic);
}

} // namespace
