/*
 * Checks a move limit and the bonus that turns leftover moves into bombs. Most cases build a
 * BonusLevel, which joins a swap level, its move limit and a bonus; Play starts the level, waits
 * for its completion, puts the bonus on the field only then, and lets DriveBonus run its Logic
 * until it reports complete. The turns of each run land in a shared BonusRun, which is then
 * compared with the moves, the turn count and the bombs still standing. PlayLevel follows the same
 * path with a colour goal and returns a comparable Result, so that two runs from one seed can be
 * checked for equality.
 */
#include "board/ExplosionParameters.h"
#include "board/LevelEvents.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "level/BombsBonus.h"
#include "level/ColorCollectionGoal.h"
#include "level/CollectionSizeVariable.h"
#include "level/LevelLimitationBody.h"
#include "level/LevelMovements.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Serializator.h"
#include "tests/level/BonusFixtures.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The move limit, and the completion bonus that turns the moves left into bombs and sets off the
// counted bombs, on swap levels of the swap fixture; and whole swap levels with goals and a move
// limit, won with their bonus or lost when the moves run out.
namespace {

using namespace KMatchThree::Core;
using BonusTests::BonusRun;
using BonusTests::DriveBonus;
using SwapTests::SwapLevel;
using SwapTests::SwapLevelOptions;
using Rows = std::vector<std::string>;

// Key of the label body in the shared asset catalog; the first test registers it and hands the
// name to the limitation through SetBodyName.
const char* const MovesBody = "BonusTests.Moves";

// Writes movesLeft directly instead of going through SetupVariable, so a count of 1 stays 1 and is
// not ignored as a design count below 2.
std::shared_ptr<LevelMovements> Moves(int left) {
    auto moves = std::make_shared<LevelMovements>();
    moves->movesLeft = left;
    return moves;
}

TEST(LevelMovements, ShowsTheMovesLeftInEveryTaggedPlaceAndNeverGoesBelowZero) {
    // The catalog outlives this test and nothing here takes the body out again, so a repeated run
    // in the same process has to reuse it.
    if (!Platform::AssetCatalog::Main().HasBody(MovesBody)) {
        auto root = std::make_shared<Platform::SceneObject>();
        auto label = std::make_shared<Platform::SceneObject>();
        label->SetName("Label");
        label->AddComponent(std::make_shared<Platform::TextLabel>());
        label->SetParent(root);
        auto body = std::make_shared<Platform::BodyTemplate>();
        body->name = MovesBody;
        body->root = root;
        Platform::AssetCatalog::Main().Add(body, "bonus tests");
    }
    std::vector<std::shared_ptr<Platform::SceneObject>> places;
    for (auto* name : {"Top", "Side"}) {
        auto place = Platform::SceneObject::Create(name);
        // The tag marks where the limitation puts its bodies, so it is set before any limitation
        // joins the space.
        place->SetTag(LevelLimitation::PlaceTag);
        places.push_back(place);
    }
    SwapLevel level({"abc", "bca"});
    // Gathers the label texts place by place; the result is empty once no body hangs in either
    // place.
    auto shown = [&] {
        std::vector<std::string> texts;
        for (auto& place : places)
            for (auto& label : place->GetComponentsInChildren<Platform::TextLabel>(true))
                texts.push_back(label->Text());
        return texts;
    };

    struct Case {
        int design;
        int expected;
    };
    // A design count below 2 is ignored.
    for (auto test : {Case{0, 15}, Case{1, 15}, Case{2, 2}, Case{9, 9}}) {
        auto moves = std::make_shared<LevelMovements>();
        moves->SetBodyName(MovesBody);
        auto count = std::make_shared<CountVariable>();
        count->value = test.design;
        moves->SetupVariable(count);
        level.space->Add(moves);
        // Rows(2, "15") is two equal strings, one for each place, so a missing or doubled label
        // fails here as well as a wrong number.
        EXPECT_EQ(shown(), Rows(2, std::to_string(test.expected))) << test.design;
        // A unit of the bonus takes one move, and the labels must follow at once, with no frame in
        // between: 15 becomes 14, 2 becomes 1.
        moves->OnBonusCreated();
        EXPECT_EQ(shown(), Rows(2, std::to_string(test.expected - 1))) << test.design;
        // Kill has to take the labels out of the places too; otherwise the next case would find
        // four texts instead of two.
        moves->Kill();
        EXPECT_TRUE(shown().empty());
        EXPECT_TRUE(moves->bodies.empty());
    }

    // With one move left the first OnMove brings the count to 0 and the second must leave it
    // there, not at -1.
    auto spent = Moves(1);
    level.space->Add(spent);
    EXPECT_TRUE(spent->AllowToMove());
    EXPECT_EQ(spent->GetUnits(8), 1);
    spent->OnMove();
    spent->OnMove();
    EXPECT_EQ(spent->movesLeft, 0);
    EXPECT_FALSE(spent->AllowToMove());
    EXPECT_EQ(spent->GetUnits(8), 0);
    // The loop's limitations are killed by now, so the spent one decides for the whole gameplay.
    EXPECT_FALSE(level.gameplay->AllowToMove());

    // A bonus takes the most units that any limitation has left, at most its own count.
    auto bonus = std::make_shared<BombsBonus>();
    level.field->AddContent(bonus);
    EXPECT_EQ(bonus->GetBonusUnits(8), 0);
    // The spent limitation stays in the space next to this one. The larger of 0 and 7 is 7, so a
    // request for 8 gives 7 and a request for 5 gives 5.
    level.space->Add(Moves(7));
    EXPECT_EQ(bonus->GetBonusUnits(8), 7);
    EXPECT_EQ(bonus->GetBonusUnits(5), 5);
    // Without any limitation there are no leftover moves to convert, so the answer is 0 and not
    // the requested 8.
    SwapLevel unlimited({"abc", "bca"});
    auto alone = std::make_shared<BombsBonus>();
    unlimited.field->AddContent(alone);
    EXPECT_EQ(alone->GetBonusUnits(8), 0);
    // The places were created outside the level, so they are removed by hand and cannot collect
    // the labels of a later test.
    for (auto& place : places)
        place->Destroy();
}

// A swap level whose goal is reached at the first wait, with `moves` left and the bonus placed
// once the level is complete.
struct BonusLevel {
    SwapLevel level;
    std::shared_ptr<LevelMovements> moves;
    std::shared_ptr<BombsBonus> bonus = std::make_shared<BombsBonus>();
    // DriveBonus keeps a reference to this across frames, so it has to live for as long as the
    // routine is stepped.
    BonusRun run;
    int moveEvents = 0;

    // With `reachedAtOnce` false no score goal is added, for tests that bring their own goal or
    // run the bonus by hand.
    explicit BonusLevel(int movesLeft, SwapLevelOptions options = {.seed = 11, .generators = true},
                        Rows rows = Rows(6, "??????"), bool reachedAtOnce = true)
        : level(rows, options), moves(Moves(movesLeft)) {
        level.space->Add(moves);
        if (reachedAtOnce) {
            auto goal = std::make_shared<SwapTests::ScoreGoal>();
            goal->score = level.score;
            level.field->AddContent(goal);
        }
        bonus->bombIDs = {"Bomb"};
        // The handler keeps `this`, so a BonusLevel must stay where it was built and not be copied
        // or moved.
        level.events().onMoveSuccess += [this] { ++moveEvents; };
    }

    // Plays to the level's completion, adds the bonus and drives it to its end.
    bool Play(bool forced = false, int frames = 20000) {
        level.Start();
        // A level that does not complete within the frame limit gives false here, before the bonus
        // has touched anything.
        if (!level.RunUntil([&] { return level.gameplay->IsLevelComplete(); }))
            return false;
        level.field->AddContent(bonus);
        // The driver runs on the level's own scheduler, so the frames of RunUntil advance the
        // board and the bonus together. When forced, the driver also steps the field itself and
        // needs far fewer frames.
        level.space->Scheduler().Start(DriveBonus(level.field, level.gameplay, bonus, run, forced));
        return level.RunUntil([&] { return run.complete; }, frames);
    }
    // Leaves out the runs that counted no turn, such as one that only sets bombs off: units of 8,
    // 8, 4, 0 give 8, 8, 4.
    std::vector<int> Conversions() const {
        std::vector<int> units;
        std::copy_if(run.units.begin(), run.units.end(), std::back_inserter(units), [](int unit) { return unit > 0; });
        return units;
    }
    // Looks at living bombs that the bonus itself would count, so 0 means it has nothing left to
    // set off; other design bombs may still stand.
    int CountedBombs() const {
        int found = 0;
        for (auto& bomb : level.field->GetContext()->GetMembers<BombChipBase>())
            if (bomb->IsAlive() && BombsBonus::IsCounted(*bomb))
                ++found;
        return found;
    }
};

TEST(BombsBonus, EachRunConvertsUpToItsCountOfTheMovesLeftAndSetsEveryCountedBombOff) {
    struct Case {
        int moves;
        int count;
        std::vector<int> runs;
    };
    // With 20 moves and a count of 8 the runs take 8, then 8 of the remaining 12, then the last 4.
    // With 5 moves and a count of 2 they take 2, 2 and 1.
    for (auto test : {Case{20, 8, {8, 8, 4}}, Case{3, 8, {3}}, Case{5, 2, {2, 2, 1}}}) {
        BonusLevel game(test.moves);
        game.bonus->count = test.count;
        ASSERT_TRUE(game.Play()) << test.moves;
        EXPECT_EQ(game.Conversions(), test.runs) << test.moves;
        // The goal is reached before any player move, so each event and each turn comes from a
        // converted move and both totals equal the starting moves.
        EXPECT_EQ(game.moveEvents, test.moves);
        EXPECT_EQ(game.moves->movesLeft, 0);
        EXPECT_EQ(game.level.gameplay->Turns(), test.moves);
        EXPECT_EQ(game.CountedBombs(), 0);
        EXPECT_TRUE(game.level.gameplay->IsLevelComplete());
    }
}

TEST(BombsBonus, CompletesAtOnceWithoutBombsAndWithCountZeroOnceNoCountedBombIsLeft) {
    BonusLevel none(5);
    // An empty list makes the bonus complete before its first Logic, so the driver leaves without
    // recording a run and the five moves stay.
    none.bonus->bombIDs.clear();
    ASSERT_TRUE(none.Play());
    EXPECT_TRUE(none.run.units.empty());
    EXPECT_EQ(none.moves->movesLeft, 5);

    // Count 0 converts nothing; the bomb a script placed is still set off.
    BonusLevel zero(5, {.seed = 3}, {"abab", "baba", "abAb", "baba"});
    zero.bonus->count = 0;
    // Rows are written from the top while y counts from the bottom, so the capital A in the third
    // of four rows stands at (2, 1).
    auto bomb = std::dynamic_pointer_cast<BombChipBase>(zero.level.ContentAt(2, 1));
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(BombsBonus::IsCounted(*bomb));
    // The emit type is what makes a bomb counted: the same bomb was refused just above and is set
    // off after this.
    bomb->emitType = SlotContent::EmitType::Script;
    ASSERT_TRUE(zero.Play());
    EXPECT_EQ(zero.Conversions(), std::vector<int>{});
    // Setting the bomb off takes a run but no turn, so there are recorded runs even though no
    // conversion is among them.
    EXPECT_FALSE(zero.run.units.empty());
    EXPECT_FALSE(bomb->IsAlive());
    EXPECT_EQ(zero.moves->movesLeft, 5);
}

TEST(BombsBonus, NeitherABombRefusingItsHitNorBombIDsWithoutPrototypeHangIt) {
    // Design bombs and generated ones are not counted; one that refuses every hit is left be.
    BonusLevel refusing(2, {.seed = 3}, {"abab", "baba", "AbAb", "baba"});
    auto stubborn = std::dynamic_pointer_cast<BombChipBase>(refusing.level.ContentAt(0, 1));
    stubborn->emitType = SlotContent::EmitType::Script;
    // The huge birth date is what makes this bomb refuse its hits, although its emit type makes it
    // a counted one.
    stubborn->birthDate = 1 << 30;
    auto design = std::dynamic_pointer_cast<BombChipBase>(refusing.level.ContentAt(2, 1));
    // The list is not empty, so unlike a cleared list it does not complete the bonus at once; the
    // moves still have to be used up.
    refusing.bonus->bombIDs = {"Nope"};
    // Finishing within the frame limit is the check against a hang: the bonus must not wait for
    // the stubborn bomb to go.
    ASSERT_TRUE(refusing.Play());
    EXPECT_TRUE(stubborn->IsAlive());
    EXPECT_TRUE(design->IsAlive());
    // No bomb to place: each unit still counts its turn.
    EXPECT_EQ(refusing.Conversions(), std::vector<int>{2});
    EXPECT_EQ(refusing.moves->movesLeft, 0);
}

TEST(BombsBonus, UnderForcedStepsItCompletesInABoundedNumberOfSteps) {
    BonusLevel game(20, {.seed = 11, .generators = true, .fastForward = true});
    // A limit of 200 frames is enough because forced steps run in a loop inside the driver,
    // without yielding a frame for each.
    ASSERT_TRUE(game.Play(true, 200));
    EXPECT_EQ(game.Conversions(), (std::vector<int>{8, 8, 4}));
    EXPECT_GT(game.run.forcedSteps, 0);
    // The bound lies well below the driver's own limit of 100000 steps, after which it would give
    // up and leave `complete` false.
    EXPECT_LT(game.run.forcedSteps, 5000);
    EXPECT_EQ(game.CountedBombs(), 0);
}

TEST(BombsBonus, EachNewBombStandsInThePlainChipsSlotInItsKnownColour) {
    // Six moves for six plain chips: each becomes a bomb in the known colour it replaces; in the
    // universal chip's place the bomb keeps its own, which the field draws.
    BonusLevel game(6, {.seed = 5, .fastForward = true}, {"abc", "*ab"}, false);
    game.level.field->AddContent(game.bonus);
    // Slots are remembered with their colours because the chips themselves are replaced by the
    // conversion.
    std::vector<std::pair<std::shared_ptr<Slot>, ItemColorInfo>> before;
    for (auto& [coordinate, slot] : game.level.field->slots->all)
        before.emplace_back(slot, slot->GetCurrentContent()->colorInfo());
    // The level is not started and the count stays at its default of 8, so one run covers all six
    // moves.
    auto logic = game.bonus->Logic();
    // Steps the routine to its end without scheduler or frames. The run that converts leaves its
    // bombs standing, which lets the test inspect them.
    while (logic.Step()) {
    }
    EXPECT_EQ(game.moves->movesLeft, 0);
    for (auto& [slot, colour] : before) {
        auto bomb = std::dynamic_pointer_cast<Bomb>(slot->GetCurrentContent());
        ASSERT_NE(bomb, nullptr) << slot->coordinate.x << ", " << slot->coordinate.y;
        EXPECT_EQ(bomb->emitType, SlotContent::EmitType::Script);
        EXPECT_EQ(bomb->Position(), slot->Position());
        if (colour.type == ItemColor::Known)
            EXPECT_EQ(bomb->colorInfo(), colour);
        else
            EXPECT_NE(bomb->colorInfo().type, ItemColor::Universal);
    }
}

TEST(BombsBonus, KeepsItsStoredFormInOrder) {
    auto bonus = std::make_shared<BombsBonus>();
    bonus->SetID("Bonus");
    bonus->count = 5;
    bonus->bombIDs = {"Bomb", "LineBomb"};
    bonus->explosion->radius = 2;
    bonus->feedback = Platform::LocalizedString::Plain("Bonus!");
    const std::string text = Kovrel::Serialization::Serializator::ToTextData(*bonus);
    std::size_t last = 0;
    // Each search starts where the previous key was found, so a key written too early fails just
    // like a missing one.
    for (const char* key : {"\"ID\"", "\"feedback\"", "\"count\"", "\"bombs\"", "\"explosion\""}) {
        const std::size_t at = text.find(key, last);
        ASSERT_NE(at, std::string::npos) << key << " in " << text;
        last = at;
    }
    auto copy = Kovrel::Serialization::ISerializableExtensions::Clone(bonus);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 5);
    EXPECT_EQ(copy->bombIDs, bonus->bombIDs);
    EXPECT_EQ(copy->explosion->radius, 2);
    EXPECT_EQ(copy->feedback.GetText(), "Bonus!");
}

// A whole level: collect `collect` chips of design colour 1 in `moves` moves on a refilled six by
// six board, each turn the first move the search offers; once won, the bonus plays out.
struct Result {
    bool complete = false;
    bool failed = false;
    std::string reason;
    int score = 0;
    int turns = 0;
    int collected = 0;
    int bombsLeft = 0;
    Rows rows;
    // Compares every field, the final rows included, so two equal results mean the same board and
    // not only the same score.
    bool operator==(const Result&) const = default;
};

Result PlayLevel(int collect, int moves) {
    BonusLevel game(moves, {.seed = 11, .generators = true}, Rows(6, "??????"), false);
    auto goal = std::make_shared<ColorCollectionGoal>();
    auto colour = std::make_shared<ColoredVariable>();
    colour->info = ItemColorInfo::ByID(1);
    goal->SetupVariable(colour);
    auto size = std::make_shared<CollectionSizeVariable>();
    size->count = collect;
    goal->SetupVariable(size);
    goal->failReason = Platform::LocalizedString::Plain("Collect the green ones");
    game.level.field->AddContent(goal);

    auto& level = game.level;
    level.Start();
    // Asks for one move more than the limit, so a lost level ends because its moves ran out and
    // not because the test stopped playing.
    level.PlayFirstMoves(moves + 1);
    Result result;
    // The bonus is added only to a won level. After a loss `run.complete` stays false, and so does
    // the result's `complete`.
    if (level.gameplay->IsLevelComplete()) {
        level.field->AddContent(game.bonus);
        level.space->Scheduler().Start(DriveBonus(level.field, level.gameplay, game.bonus, game.run));
        level.RunUntil([&] { return game.run.complete; }, 20000);
    }
    result.complete = level.gameplay->IsLevelComplete() && game.run.complete;
    result.failed = level.gameplay->IsLevelFailed();
    result.reason = level.gameplay->FailReasonText();
    result.score = level.score->Value();
    result.turns = level.gameplay->Turns();
    result.collected = goal->collected;
    result.bombsLeft = game.CountedBombs();
    result.rows = level.Rows();
    return result;
}

TEST(SwapLevelWithGoals, IsWonWithItsBonusOrLostWhenTheMovesRunOutTheSameEveryRun) {
    const Result won = PlayLevel(6, 12);
    EXPECT_TRUE(won.complete);
    EXPECT_FALSE(won.failed);
    // The count stays at the goal's size even though the bonus goes on clearing chips after the
    // win.
    EXPECT_EQ(won.collected, 6);
    // Every move left became a turn of the bonus, and every counted bomb went off.
    EXPECT_EQ(won.turns, 12);
    EXPECT_EQ(won.bombsLeft, 0);
    EXPECT_EQ(PlayLevel(6, 12), won);

    // Sixty chips are more than the 36 slots of the board, out of reach in three moves, so the
    // level is lost on its third turn.
    const Result lost = PlayLevel(60, 3);
    EXPECT_TRUE(lost.failed);
    EXPECT_FALSE(lost.complete);
    EXPECT_EQ(lost.turns, 3);
    EXPECT_LT(lost.collected, 60);
    EXPECT_EQ(lost.reason, "Collect the green ones");
    EXPECT_EQ(PlayLevel(60, 3), lost);
}

} // namespace
