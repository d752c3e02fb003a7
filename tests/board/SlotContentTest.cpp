/*
 * Checks the life of slot contents on small boards: hits, layers, scoring, destruction, storage,
 * colours and bodies, then the score's stars and the queue of reactions. The usual path is to open
 * the matching pool, put a content into a slot, hit it and step frames until it is gone. The pool
 * has to be open first, because a destruction holds one of its tickets until the content has left.
 * Hits come in two ways: a direct call on the content, or a hit context announced to the field, to
 * which neighbouring blocks listen.
 */
#include "tests/board/SlotFixtures.h"

#include "board/ContentInfoVariable.h"
#include "board/Effect.h"
#include "board/ItemColorPalette.h"
#include "board/LevelColorSettings.h"
#include "board/Reactions.h"
#include "board/SlotContentBody.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TintRepaint.h"
#include "serialization/Serializator.h"
#include "tests/platform/ClipFixtures.h"
#include "tests/platform/LogCapture.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace SlotTests;
using KMatchThree::Core::ColoredVariable;
using KMatchThree::Core::FastForwardSimulation;
using KMatchThree::Core::LayeredVariable;
using KMatchThree::Core::LevelStars;
using KMatchThree::Core::Reaction;
using KMatchThree::Core::Reactions;
using KMatchThree::Core::Score;
using KMatchThree::Core::SlotContent;
using Kovrel::Utilities::TypeOf;

// With two layers the three hits give 2, 5 and 0 points: the reward for a layer, the reward for
// the box, then nothing.
TEST(SlotContent, ALayeredBoxLosesALayerThenDestroysAndScoresOnce) {
    Board board({"."});
    board.Pool()->Open();
    auto box = board.Put<TBox>(0, 0);
    box->SetLayer(2);
    auto hit = board.HitOf({{0, 0}}, HitReason::Matching);

    EXPECT_EQ(box->Hit(hit), 2);
    EXPECT_EQ(box->layer(), 1);
    EXPECT_EQ(box->layerChanges, std::vector<int>{1});
    EXPECT_FALSE(box->destroying());
    EXPECT_EQ(box->hitContext, hit);
    // Losing a layer is over at once and holds no ticket; only destruction does.
    EXPECT_EQ(board.Pool()->OpenTickets(), 0u);

    // The last layer starts destroying, and the content is marked before Hit returns, so a
    // second hit in the same frame scores nothing.
    EXPECT_EQ(box->Hit(hit), 5);
    EXPECT_TRUE(box->destroying());
    EXPECT_TRUE(box->destroyed);
    EXPECT_EQ(box->layer(), 0);
    // The step from 1 to 0 is not reported as a layer change, since it goes to destruction
    // instead.
    EXPECT_EQ(box->layerChanges, std::vector<int>{1});
    EXPECT_EQ(box->Hit(hit), 0);
    // Two of the three hits came at the last layer or after it, yet the pass is held by a single
    // ticket.
    EXPECT_EQ(board.Pool()->OpenTickets(), 1u);
    EXPECT_TRUE(board.Pool()->IsDirty());
}

// The matching task's wait for the tickets of its pass.
Kovrel::Routine WaitForPass(std::shared_ptr<MatchingPool> pool, bool* over) {
    // The flag is written through a plain pointer, so it must outlive the routine. It turns true
    // only when the nested wait has ended.
    co_yield pool->Wait();
    *over = true;
}

// When the visible destruction starts and when the content is gone, by delay and simulation.
TEST(SlotContent, TheDestroyingSequenceHoldsThePassOpenUntilTheContentIsGone) {
    // Both frame numbers count from the hit. The visible part waits for the delay, and the content
    // is gone destroyFrames later: visible at 5 with two frames of destruction means gone at 7.
    // Even with no delay the visible part starts in the first frame after the hit, not within it.
    struct Case {
        std::string name;
        float delay;
        bool fastForward;
        int destroyFrames;
        int visibleAt;
        int goneAt;
    };
    const std::vector<Case> cases = {
        {"delay 0.2", 0.2f, false, 0, 5, 5},
        {"delay 0.2, two frames of destruction", 0.2f, false, 2, 5, 7},
        {"fast forward", 0.2f, true, 0, 2, 2},
        {"no delay", 0.0f, false, 0, 1, 1},
    };
    for (auto& c : cases) {
        auto journal = std::make_shared<Journal>();
        // Declared before the board, because the event handlers below read it by reference.
        int frame = 0;
        Board board({"."});
        if (c.fastForward)
            board.field->SetSimulation(std::make_shared<FastForwardSimulation>());
        auto chip = std::make_shared<TChip>();
        chip->destroyingDelay = c.delay;
        chip->destroyFrames = c.destroyFrames;
        chip->journal = journal;
        board.Put(0, 0, chip);
        auto slot = board.At(0, 0);
        auto& events = *board.field->events;
        events.onStartDestroying += [&](const std::shared_ptr<SlotContent>& content,
                                        const std::shared_ptr<HitContext>& hit) {
            journal->Note("onStartDestroying@" + std::to_string(frame) + (hit ? " with hit" : ""));
            EXPECT_EQ(content, chip);
        };
        events.onSlotContentDestroyed += [&](const std::shared_ptr<SlotContent>& content) {
            journal->Note("onSlotContentDestroyed@" + std::to_string(frame));
            // Out of its slot, not yet killed.
            EXPECT_TRUE(content->IsAlive());
            EXPECT_EQ(slot->GetCurrentContent(), nullptr);
        };
        events.onSomeContentDestroyed += [&] { journal->Note("onSomeContentDestroyed"); };

        // The matching task's side: open, hit, wait for the tickets.
        auto pool = board.Pool();
        pool->Open();
        slot->HitAndScore(board.HitOf({{0, 0}}, HitReason::Matching));
        // The points are counted during the hit itself, before a single frame has passed, however
        // long the destruction takes.
        EXPECT_EQ(board.gameplay->score->Value(), 10) << c.name;
        bool passOver = false;
        // Started after the hit, so the chip's ticket is already open and the first step has
        // something to wait for.
        board.field->Scheduler().Start(WaitForPass(pool, &passOver));
        EXPECT_FALSE(passOver) << c.name;

        // The limit of 20 keeps a chip that never dies from hanging the test; the check of goneAt
        // then fails.
        while (chip->IsAlive() && frame < 20) {
            ++frame;
            board.Frame();
            // The pass has to end in the very frame in which the chip dies, neither earlier nor
            // later.
            EXPECT_EQ(passOver, !chip->IsAlive()) << c.name << " frame " << frame;
        }
        EXPECT_EQ(frame, c.goneAt) << c.name;
        EXPECT_EQ(pool->OpenTickets(), 0u) << c.name;
        EXPECT_TRUE(passOver) << c.name;
        // The order is part of the contract: the content's own start handler comes before the
        // field's event, its destruction runs to the end, and only then are the two events about
        // its loss sent.
        EXPECT_EQ(journal->entries,
                  (std::vector<std::string>{
                      "OnStartDestroying", "onStartDestroying@" + std::to_string(c.visibleAt) + " with hit",
                      "Destroying", "OnEndDestroying", "onSlotContentDestroyed@" + std::to_string(c.goneAt),
                      "onSomeContentDestroyed"}))
            << c.name;
    }
}

TEST(SlotContent, TheDestroyingEffectIsEmittedWithTheContentsColour) {
    Board board({"."});
    board.Pool()->Open();
    auto chip = std::make_shared<TChip>();
    chip->SetColorInfo(ItemColorInfo::ByID(3));
    // Without a delay the effect appears in the first frame, so one call to Frame is enough below.
    chip->destroyingDelay = 0;
    chip->SetDestroyingEffect(EffectBody);
    board.Put(0, 0, chip);
    chip->Hit(board.HitOf({{0, 0}}, HitReason::Matching));
    board.Frame();
    auto effects = board.field->GetContext()->GetMembers<Kovrel::Effects::Effect>();
    ASSERT_EQ(effects.size(), 1u);
    // The colour travels in a callback attached to the effect, so the test looks for it there and
    // not on the effect itself.
    auto repaint = effects[0]->GetCallback<Kovrel::Effects::RepaintCallback>();
    ASSERT_NE(repaint, nullptr);
    EXPECT_EQ(repaint->colorInfo, ItemColorInfo::ByID(3));
    EXPECT_EQ(effects[0]->Position(), chip->Position());
}

// A closed pool throws to a direct caller, but a hit turns that error into a log entry and 0
// points. The chip must not be marked on the way: if it were, the later hit in an open pass would
// give 0 instead of 10.
TEST(SlotContent, OutsideAPassThePoolRefusesAndTheContentStaysHittable) {
    Board board({"."});
    auto pool = board.Pool();
    try {
        pool->Use();
        ADD_FAILURE() << "no error";
    } catch (const Kovrel::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "The pool is not open. You can use the pool only during the MatchingTask");
    }

    auto chip = board.Put<TChip>(0, 0);
    {
        PindlewoodTests::LogCapture log;
        EXPECT_EQ(chip->Hit(board.HitOf({{0, 0}}, HitReason::Matching)), 0);
        EXPECT_TRUE(log.Mentions("The pool is not open. You can use the pool only during the MatchingTask"));
    }
    EXPECT_FALSE(chip->destroying());
    EXPECT_FALSE(chip->destroyed);
    EXPECT_EQ(board.At(0, 0)->GetCurrentContent(), chip);

    pool->Open();
    EXPECT_EQ(chip->Hit(board.HitOf({{0, 0}}, HitReason::Matching)), 10);
    EXPECT_TRUE(chip->destroying());
}

// The ticket belongs to the running sequence, so stopping the scheduler gives it back without the
// chip having finished. Otherwise a wait on the pool could never end.
TEST(SlotContent, AStoppedSequenceGivesItsTicketBack) {
    Board board({"."});
    board.Pool()->Open();
    auto chip = board.Put<TChip>(0, 0);
    chip->Hit(board.HitOf({{0, 0}}, HitReason::Matching));
    EXPECT_EQ(board.Pool()->OpenTickets(), 1u);
    board.field->Scheduler().StopAll();
    EXPECT_EQ(board.Pool()->OpenTickets(), 0u);
}

TEST(SlotContent, TicketsAreReturnedOnceAndTheirRecordsReused) {
    auto pool = std::make_shared<MatchingPool>();
    pool->Open();
    EXPECT_FALSE(pool->IsDirty());
    auto first = pool->Use();
    auto second = pool->Use();
    EXPECT_TRUE(pool->IsDirty());
    EXPECT_EQ(pool->OpenTickets(), 2u);
    // A move hands the ticket over without changing the count. Disposing the emptied source must
    // then do nothing, so the count stays at 2.
    MatchingPool::Ticket moved = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    first.Dispose();
    EXPECT_EQ(pool->OpenTickets(), 2u);
    moved.Dispose();
    // The second call on the same ticket must not count again: 2 goes down to 1, not to 0.
    moved.Dispose();
    EXPECT_EQ(pool->OpenTickets(), 1u);
    {
        // This ticket is never disposed by hand; leaving the block returns it, so the count goes
        // from 2 back to 1.
        auto reused = pool->Use();
        EXPECT_TRUE(reused.IsOpen());
        EXPECT_EQ(pool->OpenTickets(), 2u);
    }
    EXPECT_EQ(pool->OpenTickets(), 1u);
    // The wait is stepped by hand here: true means it is still waiting, false that the last ticket
    // is back.
    auto wait = pool->Wait();
    EXPECT_TRUE(wait.Step());
    second.Dispose();
    EXPECT_FALSE(wait.Step());
    pool->Dispose();
    // Disposing closes the pool, so a ticket can be had again only after another Open.
    EXPECT_THROW(pool->Use(), Kovrel::InvalidOperationError);
    // A new pass starts clean.
    pool->Open();
    EXPECT_FALSE(pool->IsDirty());
}

// A near hit needs a match, a chip in a cell sharing a side with the box, and an enabled box. Two
// matched cells beside it count as one near hit, since they belong to the same group.
TEST(SlotContent, NearHitsFollowMatchesBesideTheContentOnly) {
    struct Case {
        std::string name;
        std::vector<GridPoint> group;
        HitReason reason;
        bool hidden;
        int nearHits;
    };
    // The box stands at (1, 1); chips everywhere else except at (1, 2).
    const std::vector<Case> cases = {
        {"two sides of one match", {{0, 1}, {2, 1}}, HitReason::Matching, false, 1},
        {"one side", {{1, 0}}, HitReason::Matching, false, 1},
        {"a bomb", {{0, 1}, {2, 1}}, HitReason::BombExplosion, false, 0},
        {"the player", {{0, 1}}, HitReason::Player, false, 0},
        {"diagonal", {{0, 0}, {2, 2}}, HitReason::Matching, false, 0},
        {"beside, but no chip there", {{1, 2}}, HitReason::Matching, false, 0},
        {"two cells away", {{3, 1}}, HitReason::Matching, false, 0},
        {"a hidden box", {{0, 1}}, HitReason::Matching, true, 0},
    };
    for (auto& c : cases) {
        Board board({"....", "....", "...."});
        board.Pool()->Open();
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                if (!(x == 1 && y == 1) && !(x == 1 && y == 2))
                    board.Put<TChip>(x, y);
        auto box = board.Put<TBox>(1, 1);
        // Three layers leave room to see a wrong second hit: it would take the layer to 1, while a
        // box with one layer would just be destroyed either way.
        box->SetLayer(3);
        if (c.hidden)
            box->SetEnabled(false);
        // The returned context is dropped on purpose: nothing is hit directly, and the box can
        // react only to the announcement.
        board.HitOf(c.group, c.reason);
        EXPECT_EQ(3 - box->layer(), c.nearHits) << c.name;
        // The chips of the group are not hit by this, so the score holds just the box's 2 points
        // for a layer.
        EXPECT_EQ(board.gameplay->score->Value(), 2 * c.nearHits) << c.name;
        if (c.nearHits) {
            // Unlike a direct hit, a near hit leaves no context stored on the box.
            EXPECT_EQ(box->hitContext, nullptr) << c.name;
        }
    }
}

TEST(SlotContent, ABigBlockTakesNearHitsBesideAnyOfItsSlotsAndStopsListeningWhenGone) {
    Board board({"....", "....", "...."});
    board.Pool()->Open();
    auto big = board.Put<TBigBox>(0, 0);
    board.Put<TChip>(2, 1);
    board.Put<TChip>(2, 2);
    // Counted with the block already in place, so its own listener is included and the number must
    // fall by exactly one at the end.
    std::size_t listeners = board.field->events->onHit.Count();
    // (1, 1) is one of its own slots; (2, 2) touches it only across a corner.
    board.HitOf({{1, 1}, {2, 2}}, HitReason::Matching);
    EXPECT_FALSE(big->destroying());
    board.HitOf({{1, 1}, {2, 1}}, HitReason::Matching);
    // (2, 1) shares a side with (1, 1), a slot of the block away from the corner it was placed at,
    // so all of its slots have to be considered.
    EXPECT_TRUE(big->destroying());
    EXPECT_EQ(board.gameplay->score->Value(), 7);
    // Enough frames for the destruction to finish; the listener is checked only once the block is
    // dead.
    board.Frames(8);
    EXPECT_FALSE(big->IsAlive());
    EXPECT_EQ(board.field->events->onHit.Count(), listeners - 1);
}

// With the match date at 3, birth dates 3 and 4 are protected and 2 and -1 are not. The player's
// hit gets through the protection. A missing context is treated as not being the player's: it is
// refused at birth date 3 and accepted at -1.
TEST(SlotContent, AContentBornInThisMatchCycleIsHitOnlyByThePlayer) {
    struct Case {
        int birthDate;
        bool withContext;
        HitReason reason;
        bool hit;
    };
    for (auto c : {Case{3, true, HitReason::Matching, false}, Case{3, false, HitReason::Matching, false},
                   Case{4, true, HitReason::BombExplosion, false}, Case{3, true, HitReason::Player, true},
                   Case{2, true, HitReason::Matching, true}, Case{-1, false, HitReason::Unknown, true}}) {
        Board board({"."});
        board.Pool()->Open();
        board.gameplay->matchDate = 3;
        auto chip = board.Put<TChip>(0, 0);
        chip->birthDate = c.birthDate;
        // Without a context the reason in the case is not used for the hit; it only appears in the
        // failure message.
        auto hit = c.withContext ? board.HitOf({{0, 0}}, c.reason) : nullptr;
        EXPECT_EQ(chip->Hit(hit), c.hit ? 10 : 0) << c.birthDate << " " << static_cast<int>(c.reason);
        EXPECT_EQ(chip->destroying(), c.hit);
    }
}

// Removal by this way skips the whole destruction: no events, no points, no ticket. The slot is
// empty and the content marked at once, while its end is checked only after further frames.
TEST(SlotContent, HideAndKillTakesTheContentAwayWithoutDestroying) {
    int events = 0;
    Board board({"."});
    board.Pool()->Open();
    auto chip = board.Put<TChip>(0, 0);
    board.field->events->onStartDestroying += [&](auto&, auto&) { ++events; };
    board.field->events->onSlotContentDestroyed += [&](auto&) { ++events; };
    chip->HideAndKill();
    EXPECT_EQ(board.At(0, 0)->GetCurrentContent(), nullptr);
    EXPECT_TRUE(chip->destroyed);
    // Even the player's hit gives nothing, because the mark is already set.
    EXPECT_EQ(chip->Hit(board.HitOf({{0, 0}}, HitReason::Player)), 0);
    board.Frames(2);
    EXPECT_FALSE(chip->IsAlive());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(board.gameplay->score->Value(), 0);
    EXPECT_EQ(board.Pool()->OpenTickets(), 0u);
}

TEST(SlotContent, LocalPositionIsRelativeToTheSlot) {
    Board board({".."});
    auto chip = board.Put<TChip>(1, 0);
    chip->SetLocalPosition({0.1f, -0.2f});
    // The slot at (1, 0) stands at (1.05, 0.35), so the offset puts the chip at (1.15, 0.15).
    EXPECT_FLOAT_EQ(chip->Position().x, 1.05f + 0.1f);
    EXPECT_FLOAT_EQ(chip->Position().y, 0.35f - 0.2f);
    EXPECT_FLOAT_EQ(chip->localPosition().x, 0.1f);
    EXPECT_FLOAT_EQ(chip->localPosition().y, -0.2f);
    chip->BreakParent();
    EXPECT_EQ(board.At(1, 0)->GetCurrentContent(), nullptr);
    // Without a slot the module stands at the origin.
    EXPECT_FLOAT_EQ(chip->localPosition().x, chip->Position().x);
}

// The exact text is compared, so key names, their order and the layout are all fixed by this test.
// Adding or moving a stored field of these contents changes the expected strings.
TEST(SlotContent, StoredKeysFollowTheCapabilities) {
    PrepareOnce();
    TBox box;
    box.SetID("Box");
    box.SetDestroyingEffect("Boom");
    box.color = Platform::Color(1, 0, 0, 1);
    std::string boxText = Kovrel::Serialization::Serializator::ToTextData(box);
    TChip chip;
    chip.SetID("Chip");
    chip.shortName = "c";
    std::string chipText = Kovrel::Serialization::Serializator::ToTextData(chip);
    TTag tag;
    tag.SetID("Tag");
    std::string tagText = Kovrel::Serialization::Serializator::ToTextData(tag);

    // "ID" appears twice, and an absent text is written as a key with nothing after the colon.
    // Colour parts are scaled to 255, so (1, 0, 0, 1) becomes 255.0.0.255.
    EXPECT_EQ(boxText,
              " {\n\t\"type\":\"SlotTests.TBox\",\n\t\"ID\":\"Box\",\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Box\",\n\t\"shortName\":,\n\t\"miniIcon\":,\n\t\"destroyingEffect\":\"Boom\",\n"
              "\t\"scoreReward\":\"5\",\n\t\"destroyingDelay\":\"0.2\",\n\t\"layer\":\"1\",\n"
              "\t\"layersCount\":\"1\",\n\t\"layerScoreReward\":\"2\",\n\t\"layerDownEffect\":,\n"
              "\t\"color\":\"255.0.0.255\",\n\t\"breakLines\":\"0\",\n\t\"blockingType\":\"0\"\n}");
    // The chip has no layer keys and no "color", even though it is a coloured content; its text
    // ends with the destroying delay.
    EXPECT_EQ(chipText,
              " {\n\t\"type\":\"SlotTests.TChip\",\n\t\"ID\":\"Chip\",\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Chip\",\n\t\"shortName\":\"c\",\n\t\"miniIcon\":,\n\t\"destroyingEffect\":,\n"
              "\t\"scoreReward\":\"10\",\n\t\"destroyingDelay\":\"0.2\"\n}");
    // The tag cannot be destroyed, so it has neither a reward nor a delay to store.
    EXPECT_EQ(tagText,
              " {\n\t\"type\":\"SlotTests.TTag\",\n\t\"ID\":\"Tag\",\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Tag\",\n\t\"shortName\":,\n\t\"miniIcon\":,\n\t\"color\":\"255.255.255.255\"\n}");

    std::shared_ptr<TBox> back;
    {
        // Absent texts read back as absent, without complaint.
        PindlewoodTests::LogCapture log;
        back = Kovrel::Serialization::Serializator::FromTextData<TBox>(boxText);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{});
    }
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->shortName.has_value());
    EXPECT_FALSE(back->layerDownEffect().has_value());
    // Writing the restored box again must give the same text, which also covers the fields not
    // checked one by one.
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(*back), boxText);

    // Interface values missing from the text are set to none or 0; fields keep their defaults.
    auto bare = Kovrel::Serialization::Serializator::FromTextData<TBox>(
        R"( {"type":"SlotTests.TBox","ID":"Bare","destroyingEffect":"Boom","layerScoreReward":"4"})");
    ASSERT_NE(bare, nullptr);
    // The box is built with a reward of 5 and one layer, as the first text shows, yet the missing
    // keys turn both into 0. The delay below keeps its 0.2, so leaving out a key has a different
    // effect depending on the kind of value.
    EXPECT_EQ(bare->scoreReward(), 0);
    EXPECT_EQ(bare->layer(), 0);
    EXPECT_EQ(bare->layersCount(), 0);
    EXPECT_EQ(bare->layerScoreReward(), 4);
    EXPECT_EQ(bare->destroyingEffect(), std::optional<std::string>("Boom"));
    EXPECT_EQ(bare->layerDownEffect(), std::nullopt);
    EXPECT_FLOAT_EQ(bare->destroyingDelay, 0.2f);
    EXPECT_EQ(bare->color, Platform::Color::White());
    EXPECT_FALSE(bare->shortName.has_value());
}

// The list of variables depends on what a content can do: a colour, layers, both or neither. The
// painted box also fixes the order, colour before layers.
TEST(SlotContent, DesignVariablesFollowTheCapabilities) {
    PrepareOnce();
    auto names = [](const SlotContent& content) {
        std::vector<std::string> found;
        for (const auto* type : content.GetVariables())
            found.push_back(type->FullName());
        return found;
    };
    EXPECT_EQ(names(TChip()), std::vector<std::string>{"KMatchThree.Core.ColoredVariable"});
    EXPECT_EQ(names(TBox()), std::vector<std::string>{"KMatchThree.Core.LayeredVariable"});
    EXPECT_EQ(names(TPaintedBox()), (std::vector<std::string>{"KMatchThree.Core.ColoredVariable",
                                                              "KMatchThree.Core.LayeredVariable"}));
    EXPECT_TRUE(names(TTag()).empty());

    auto colour = std::make_shared<ColoredVariable>();
    colour->info = ItemColorInfo::ByID(5);
    auto layers = std::make_shared<LayeredVariable>();
    layers->count = 3;
    TPaintedBox painted;
    // Each variable is offered to the whole content, which takes from it what it understands, so
    // the second call must not disturb the colour set by the first.
    painted.SetupVariable(colour);
    painted.SetupVariable(layers);
    EXPECT_EQ(painted.colorInfo(), ItemColorInfo::ByID(5));
    EXPECT_EQ(painted.layer(), 3);
    // A layer count means nothing to a content without layers.
    TChip chip;
    // The chip's colour is still unknown afterwards, so an unsuited variable is passed over
    // without an error.
    chip.SetupVariable(layers);
    EXPECT_EQ(chip.colorInfo(), ItemColorInfo::Unknown);
}

// A board whose level colours are the first four of a six-colour palette.
void GiveColours(Board& board) {
    auto palette = std::make_shared<KMatchThree::Core::ItemColorPalette>();
    // Red runs from 0 in steps of a sixth, so the six colours are all different.
    for (int i = 0; i < 6; ++i)
        palette->colors.push_back(Platform::Color(i / 6.0f, 0, 0, 1));
    auto settings = std::make_shared<KMatchThree::Core::FixedSizeColorSettings>();
    settings->colorPalette = palette;
    // Called after the palette is set and before the settings are handed to the board.
    settings->Initialize();
    // Stored under the base type named here, not under the type of the object, so it has to be
    // asked for by that base type. This must happen before contents join, because they choose
    // their colours then.
    board.field->GetContext()->SetArgument<KMatchThree::Core::LevelColorSettings>(settings);
    board.gameplay->colorPalette = palette;
}

// The same seed must give the same four colours on two separate boards. Nothing is required of
// different seeds, as they may happen to agree.
TEST(SlotContent, AColourNotChosenYetIsDrawnFromTheLevelsSeedWhenTheContentJoins) {
    auto drawn = [](std::int64_t seed) {
        Board board({"...."}, seed);
        GiveColours(board);
        std::vector<ItemColorInfo> colours;
        for (int x = 0; x < 4; ++x)
            colours.push_back(board.Put<TChip>(x, 0)->colorInfo());
        return colours;
    };
    auto first = drawn(41), again = drawn(41);
    EXPECT_EQ(first, again);
    for (auto& colour : first) {
        EXPECT_EQ(colour.type, KMatchThree::Core::ItemColor::Known);
        EXPECT_GE(colour.ID, 0);
        // The palette has six colours but the level uses four, so a draw gives an ID from 0 to 3.
        EXPECT_LT(colour.ID, 4);
    }

    Board board({".."});
    GiveColours(board);
    auto known = std::make_shared<TChip>();
    // ID 5 is outside the level's four colours, so a draw could not have produced it: finding it
    // afterwards shows that a chosen colour is kept.
    known->SetColorInfo(ItemColorInfo::ByID(5));
    board.Put(0, 0, known);
    EXPECT_EQ(known->colorInfo(), ItemColorInfo::ByID(5));

    // A universal chip is tinted with its own colour.
    auto universal = std::make_shared<TChip>();
    universal->SetColorInfo(ItemColorInfo::Universal);
    universal->color = Platform::Color(0, 1, 0, 1);
    universal->SetBodyName(ContentBody);
    board.Put(1, 0, universal);
    ASSERT_NE(universal->BodyObject(), nullptr);
    auto tint = universal->BodyObject()->GetComponent<Platform::TintRepaint>();
    // The tint comes from the chip's own colour field, since a universal chip has no single entry
    // in the palette.
    EXPECT_EQ(tint->LastColor(), Platform::Color(0, 1, 0, 1));
    EXPECT_EQ(universal->colorInfo(), ItemColorInfo::Universal);
}

TEST(SlotContent, BodiesArePooledAndStartInTheirInitialPose) {
    Board board({"."});
    auto chip = std::make_shared<TChip>();
    chip->SetBodyName(ContentBody);
    board.Put(0, 0, chip);
    auto body = chip->BodyObject();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetComponent<KMatchThree::Core::SlotContentBody>(), nullptr);
    // Killing the chip gives its body back, and the next chip asking for the same body name
    // receives that very object. State left on a body would therefore show up on its next owner.
    chip->Kill();
    auto next = std::make_shared<TChip>();
    next->SetBodyName(ContentBody);
    board.Put(0, 0, next);
    EXPECT_EQ(next->BodyObject(), body);

    // Rolling out stops the clip where it was and poses the first frame of "Awake".
    auto player = body->GetComponent<Platform::ClipPlayer>();
    player->Play("Awake");
    Platform::ClipPlayer::AdvanceAll(Dt);
    // Makes sure the clip has really moved the body; otherwise the check for 0 after the rollout
    // would pass without proving anything.
    ASSERT_GT(body->LocalPosition().x, 0.0f);
    body->GetComponent<KMatchThree::Core::SlotContentBody>()->Rollout();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 0.0f);
}

// The chip keeps a pointer to each layer only while it is active. A second select must find that
// pointer and not start another layer.
TEST(SlotContent, SelectionAndFlashingLayersStartOnceAndAreForgottenWhenStopped) {
    Board board({"."});
    auto chip = std::make_shared<TChip>();
    chip->SetBodyName(ContentBody);
    board.Put(0, 0, chip);
    chip->OnSelect();
    auto selection = chip->selectionAnimationLayer;
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->priority(), 1);
    EXPECT_EQ(selection->loop, "Selected");
    chip->OnSelect();
    EXPECT_EQ(chip->selectionAnimationLayer, selection);
    chip->OnUnselect();
    EXPECT_EQ(chip->selectionAnimationLayer, nullptr);
    // The local pointer keeps the layer reachable after the chip has dropped it, which shows that
    // the layer was also told to complete and not merely forgotten.
    EXPECT_TRUE(selection->toComplete());

    chip->Flashing();
    auto flashing = chip->flashingAnimationLayer;
    ASSERT_NE(flashing, nullptr);
    // One above the selection's priority of 1, so the two layers can be told apart when both are
    // active.
    EXPECT_EQ(flashing->priority(), 2);
    EXPECT_EQ(flashing->open, "");
    EXPECT_EQ(flashing->loop, "Flashing");
    chip->StopFlashing();
    EXPECT_EQ(chip->flashingAnimationLayer, nullptr);
}

TEST(Score, StarsAreAnnouncedOnceEachWhenFirstReached) {
    auto events = std::make_shared<KMatchThree::LevelScriptEvents>();
    Score score(LevelStars(), events);
    std::vector<std::string> log;
    events->onAddScore += [&](int points) { log.push_back("+" + std::to_string(points)); };
    events->onReachedTheStar += [&] { log.push_back("star"); };
    // The totals run 30, 30, 30, 50, 99, 299, 300: zero and negative points change nothing and are
    // not announced. The first star comes at 50. The step from 99 to 299 passes two more, so one
    // addition announces both, after its own points.
    for (int points : {30, 0, -5, 20, 49, 200, 1})
        score.AddScore(points);
    EXPECT_EQ(score.Value(), 300);
    EXPECT_EQ(log, (std::vector<std::string>{"+30", "+20", "star", "+49", "+200", "star", "star", "+1"}));

    // The sum would pass the largest int, so the score stops at that value instead of overflowing.
    score.AddScore(std::numeric_limits<int>::max());
    EXPECT_EQ(score.Value(), std::numeric_limits<int>::max());
    // Without a hub the points still count.
    Score quiet;
    quiet.AddScore(5);
    EXPECT_EQ(quiet.Value(), 5);
}

// A reaction with a settable priority and type whose run ends at once, since these tests look at
// the queue and not at what reactions do.
class TestReaction : public Reaction {
public:
    int GetPriority() const override { return priority; }
    Type GetReactionType() const override { return type; }
    Kovrel::Routine React() override { return Nothing(); }
    int priority = 0;
    Type type = Type::Match;

private:
    // The co_return makes this a coroutine even with nothing to wait for. Being static, it keeps
    // no pointer to the reaction.
    static Kovrel::Routine Nothing() { co_return; }
};
// Empty classes are enough here, because Emit tells reactions apart by their type.
class FirstReaction final : public TestReaction {};
class SecondReaction final : public TestReaction {};
class BrokenReaction final : public TestReaction {
public:
    // Fails during construction, before there is an object that could be added to the field.
    BrokenReaction() { throw std::runtime_error("no reaction today"); }
};

// Fill picks the reactions whose type shares a flag with the one asked for and sorts them by
// rising priority. Equal priorities keep the order in which the reactions were added, so late
// comes before tie.
TEST(Reactions, FillAddsOneReactorPerReactionInPriorityOrder) {
    Board board({"."});
    auto reactions = Reactions::Get(*board.field);
    EXPECT_EQ(Reactions::Get(*board.field), reactions);
    auto late = std::make_shared<TestReaction>();
    late->priority = 3;
    auto early = std::make_shared<TestReaction>();
    early->priority = 1;
    early->type = Reaction::Type::Match | Reaction::Type::Gravity;
    auto onMove = std::make_shared<TestReaction>();
    onMove->priority = 0;
    onMove->type = Reaction::Type::Move;
    auto tie = std::make_shared<TestReaction>();
    tie->priority = 3;
    for (auto& reaction : {late, early, onMove, tie})
        board.field->AddContent(reaction);

    // Reads the queue without taking anything from it, so the calls to Fill below build on each
    // other.
    auto order = [&] {
        std::vector<std::shared_ptr<Reaction>> found;
        for (auto& reactor : reactions->reactors)
            found.push_back(reactor->reaction());
        return found;
    };
    reactions->Fill(Reaction::Type::Match);
    EXPECT_EQ(order(), (std::vector<std::shared_ptr<Reaction>>{early, late, tie}));
    reactions->Fill(Reaction::Type::Gravity | Reaction::Type::Match);
    // All three match again, and early matches both flags, but a reaction already waiting gets no
    // second reactor.
    EXPECT_EQ(order().size(), 3u);
    reactions->Fill(Reaction::Type::Move);
    // onMove has priority 0 and goes in front of those already waiting; filling for a different
    // type does not drop them.
    EXPECT_EQ(order(), (std::vector<std::shared_ptr<Reaction>>{onMove, early, late, tie}));
}

TEST(Reactions, EmitMakesOneReactionOfAKindPerField) {
    Board board({"."});
    auto reactions = Reactions::Get(*board.field);
    auto first = reactions->Emit<FirstReaction>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->field(), board.field);
    // The second call returns the existing reaction, so Emit can be called repeatedly without
    // filling the field with copies.
    EXPECT_EQ(reactions->Emit<FirstReaction>(), first);
    auto second = reactions->Emit<SecondReaction>();
    EXPECT_NE(std::static_pointer_cast<Reaction>(second), std::static_pointer_cast<Reaction>(first));
    EXPECT_EQ(board.field->GetContext()->GetMembers<FirstReaction>().size(), 1u);

    PindlewoodTests::LogCapture log;
    // The exception from the constructor does not reach the caller: it is logged and the result is
    // null, so callers of Emit have to expect null.
    EXPECT_EQ(reactions->Emit<BrokenReaction>(), nullptr);
    EXPECT_TRUE(log.Mentions("no reaction today"));
}

} // namespace
