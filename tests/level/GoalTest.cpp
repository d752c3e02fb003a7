/*
 * Puts goals on a small board, raises destructions, matches and score for them, and checks what
 * they collect, when they complete and what their counters show. GoalBoard supplies the colour
 * mapping and the counters; FlightBoard adds a chip with a body and a collecting effect, so that a
 * count arrives by a flight. Several tests also check that a finished goal no longer listens. The
 * asset catalog, content storage and page switcher are shared between tests, so templates are
 * registered once, and the storage and the page's animating state must be restored by the end.
 */
#include "board/ContentIDVariable.h"
#include "board/ContentInfoVariable.h"
#include "board/Effect.h"
#include "board/LevelColorSettings.h"
#include "board/LevelScriptBase.h"
#include "board/Slot.h"
#include "level/CollectionGoal.h"
#include "level/CollectionSizeVariable.h"
#include "level/ColorCollectionGoal.h"
#include "level/CombinationsGoal.h"
#include "level/ContentCollectionGoal.h"
#include "level/LevelGoalContainer.h"
#include "level/LevelGoalCounter.h"
#include "level/StarGoal.h"
#include "level/WaitTask.h"
#include "platform/AssetCatalog.h"
#include "presentation/TransitionEffectLogicProvider.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelTemplate.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "platform/UIGraphic.h"
#include "tests/level/TurnFixtures.h"
#include "tests/platform/ClipFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The level's goals on the turn loop's small board: what each kind counts, how they latch, the
// failure text, the counters on the field's page and the flights that carry collected contents
// to them.
namespace {

using namespace KMatchThree::Core;
using TurnTests::Dt;
using TurnTests::TurnBoard;
using TurnTests::TurnChip;

const char* const FlightBody = "GoalTests.Flight";
const char* const BareFlightBody = "GoalTests.BareFlight";
const char* const GlideBody = "GoalTests.Glide";
const char* const ChipBody = "GoalTests.Chip";

// Wraps the components in a named object and registers it as a body template, so that effects and
// chips can ask for it by name. The component objects go in as they are, which is why each call is
// given new ones.
void AddBody(const std::string& name, std::vector<std::shared_ptr<Platform::Component>> components) {
    auto root = std::make_shared<Platform::SceneObject>();
    root->SetName(name);
    for (auto& component : components)
        root->AddComponent(component);
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = name;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "goal tests");
}

// The catalog outlives a single board, so the static flag keeps a second GoalBoard from
// registering the same names again.
void PrepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // A flight of eight frames (its "Start" clip) and one with nothing to run.
    auto clips = std::make_shared<Platform::ClipLibrary>();
    // Eight frames are long enough to look at a flight while it is still on its way: a test can
    // run three frames and find nothing counted yet.
    clips->clips.push_back(PindlewoodTests::MoveClip("Start", 8 * Dt));
    AddBody(FlightBody, {std::make_shared<Kovrel::Effects::EffectBody>(), clips, std::make_shared<Platform::ClipPlayer>()});
    AddBody(BareFlightBody, {std::make_shared<Kovrel::Effects::EffectBody>()});
    // A glide of 2 units a second to the counter.
    auto glide = std::make_shared<Kovrel::Effects::TransitionEffectInfo>();
    glide->speed = {2, 2};
    AddBody(GlideBody, {std::make_shared<Kovrel::Effects::EffectBody>(), glide});
    AddBody(ChipBody, {});
}

// The goal board: the turn loop's board in a level whose colour settings map design colour d to
// colour ID d - 1 (design colour 0 is not used), with one goal container on the page.
struct GoalBoard : TurnBoard {
    explicit GoalBoard(const std::vector<std::string>& rows = {"abc", "abc"}) : TurnBoard(rows) {
        PrepareOnce();
        auto script = std::make_shared<LevelScriptBase>();
        auto settings = std::make_shared<FixedSizeColorSettings>();
        // Maps 1 to 0, 2 to 1, 3 to 2 and 4 to 3. A design colour outside 1 to 4, such as 7, has
        // no entry, and one case relies on that.
        for (int design = 1; design <= 4; ++design)
            settings->dictionary.Set(design, design - 1);
        script->colorSettings = settings;
        field->GetContext()->SetArgument<LevelScriptBase>(script);

        container = Platform::SceneObject::Create("Goals");
        auto counterObject = Platform::SceneObject::Create("Counter", container);
        auto icon = Platform::SceneObject::Create("Icon", counterObject);
        icon->AddComponent(std::make_shared<Platform::UIGraphic>());
        auto label = Platform::SceneObject::Create("Label", counterObject);
        label->AddComponent(std::make_shared<Platform::TextLabel>());
        counterObject->AddComponent(std::make_shared<LevelGoalCounter>());
        // The counter starts hidden, before the container component is added, so none is on show
        // until a goal asks for one.
        counterObject->SetActive(false);
        container->AddComponent(std::make_shared<LevelGoalContainer>());
    }
    // The container was created without a parent, so the board takes it down itself, and its
    // counters with it.
    ~GoalBoard() { container->Destroy(); }

    template <class G> std::shared_ptr<G> Add(std::shared_ptr<G> goal) {
        field->AddContent(goal);
        return goal;
    }
    // A destroying chip of the colour, as the field announces it.
    std::shared_ptr<TurnChip> Destroy(ItemColorInfo color, const std::string& id = "Chip") {
        // This chip is never placed on the field. Just the announcement is raised, so a goal can
        // react to nothing but the event and the chip's colour and ID.
        auto chip = std::make_shared<TurnChip>();
        chip->SetID(id);
        chip->SetColorInfo(color);
        events().onStartDestroying.Raise(chip, nullptr);
        return chip;
    }
    std::vector<std::shared_ptr<LevelGoalCounter>> Counters() const {
        return container->GetComponent<LevelGoalContainer>()->counters;
    }
    std::string Shown(std::size_t counter = 0) const {
        auto counters = Counters();
        return counter < counters.size() ? counters[counter]->label()->Text() : "<none>";
    }

    std::shared_ptr<Platform::SceneObject> container;
};

std::shared_ptr<CollectionSizeVariable> Size(int count, bool all = false) {
    auto size = std::make_shared<CollectionSizeVariable>();
    size->count = count;
    size->all = all;
    return size;
}

// The colour is the design number, which the level's settings translate: ColorGoal(3, 10) collects
// chips of colour ID 2. The count comes through a second variable, so a later SetupVariable can
// replace it, as the test of the all form does.
std::shared_ptr<ColorCollectionGoal> ColorGoal(int designColor, int count) {
    auto goal = std::make_shared<ColorCollectionGoal>();
    auto colored = std::make_shared<ColoredVariable>();
    colored->info = ItemColorInfo::ByID(designColor);
    goal->SetupVariable(colored);
    goal->SetupVariable(Size(count));
    return goal;
}

// The same five chips are announced to each goal. For design colour 3 the first and the last have
// the known colour 2 and count; colour 3, the known random one with ID 2 and the universal one do
// not. The content goal takes the one chip with the ID "Acorn", whatever its colour.
TEST(CollectionGoal, EachKindCountsOnlyWhatItCollectsUpToItsCount) {
    struct Case {
        const char* name;
        // A function rather than a finished goal, so that each case builds its own on the board it
        // runs with.
        std::function<std::shared_ptr<CollectionGoal>()> make;
        int expected;
    };
    const std::vector<Case> cases{
        // Design colour 3 is colour ID 2 on this level: only Known 2 counts.
        {"colour", [] { return ColorGoal(3, 10); }, 2},
        // A design colour the level does not map collects nothing.
        {"unmapped colour", [] { return ColorGoal(7, 10); }, 0},
        {"capped", [] { return ColorGoal(3, 1); }, 1},
        {"content",
         [] {
             auto goal = std::make_shared<ContentCollectionGoal>();
             auto id = std::make_shared<ContentIDVariable>();
             id->id = "Acorn";
             goal->SetupVariable(id);
             goal->SetupVariable(Size(10));
             return goal;
         },
         1},
    };
    for (auto& test : cases) {
        GoalBoard board;
        auto goal = board.Add(test.make());
        board.Destroy(ItemColorInfo::ByID(2));
        board.Destroy(ItemColorInfo::ByID(3));
        board.Destroy({ItemColor::KnownRandom, 2});
        board.Destroy(ItemColorInfo::Universal);
        board.Destroy(ItemColorInfo::ByID(2), "Acorn");
        EXPECT_EQ(goal->collected, test.expected) << test.name;
        // The counter shows what is left, not what was collected: 10 wanted and 2 collected shows
        // "8". The capped goal wants 1 and has 1, so it shows the complete text.
        const bool complete = test.expected >= goal->count;
        EXPECT_EQ(goal->IsComplete(), complete) << test.name;
        EXPECT_EQ(board.Shown(), complete ? LevelGoalCounter::CompleteText : std::to_string(goal->count - test.expected))
            << test.name;
    }
}

TEST(CollectionGoal, AContentGoalWithoutIDTakesTheFirstDestroyableContentOfTheStorage) {
    TurnTests::PrepareOnce();
    // The generator comes first in the list but must be passed over, which makes "Plain" the
    // choice ahead of "Other". The icon name of "Plain" leads to no asset, and the goal's icon
    // must then stay null.
    LevelContent::storage().LoadText(R"( {
	{"type":"KMatchThree.Core.DefaultChipGenerator","ID":"Generator"},
	{"type":"KMatchThree.Core.SimpleChip","ID":"Plain","miniIcon":"GoalTests.Missing"},
	{"type":"KMatchThree.Core.SimpleChip","ID":"Other"}
})");
    auto goal = std::make_shared<ContentCollectionGoal>();
    goal->SetupVariable(std::make_shared<ContentIDVariable>());
    EXPECT_EQ(goal->contentID, std::optional<std::string>("Plain"));
    EXPECT_EQ(goal->icon, nullptr);
    // The storage is shared, so the three entries loaded above have to give way to the regular
    // content before other tests use it.
    LevelContent::storage().Reload();
    EXPECT_FALSE(goal->IsUnique());
    EXPECT_FALSE(ColorGoal(1, 1)->IsUnique());
    EXPECT_TRUE(StarGoal().IsUnique());
}

TEST(CollectionGoal, TheAllFormFollowsTheFieldAtEachWaitAndLatches) {
    GoalBoard board({"aab", "cab"});
    // The all form replaces the count of 0 set on the next line's goal. With a plain count of 0
    // that goal would be complete at once; here it must first report the three chips on the field.
    auto size = Size(0, true);
    auto goal = ColorGoal(1, 0);
    goal->SetupVariable(size);
    board.Add(goal);
    // Three chips of colour ID 0 stand on the field.
    EXPECT_EQ(goal->CountLeftOnField(), 3);
    EXPECT_FALSE(goal->IsComplete());
    board.Start();
    ASSERT_TRUE(board.RunUntil([&] { return board.gameplay->IsWaitingForPlayerTurn(); }));
    EXPECT_EQ(board.Shown(), "3");

    // The chips are recoloured, not destroyed, so no destruction is announced. Only a new count of
    // the field can bring the goal down to zero.
    for (auto [x, y] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}})
        board.ChipAt(x, y)->SetColorInfo(ItemColorInfo::ByID(2));
    // Counted again when the next wait starts.
    board.gameplay->OnNextTurn();
    ASSERT_TRUE(board.RunUntil([&] { return board.gameplay->IsLevelComplete(); }));
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_EQ(board.Shown(), LevelGoalCounter::CompleteText);
    // Complete for good, and no longer listening.
    board.ChipAt(0, 0)->SetColorInfo(ItemColorInfo::ByID(0));
    EXPECT_TRUE(goal->IsComplete());
    // Read before the chip is announced, and expected to be zero: a completed goal has taken its
    // handler off the event.
    const auto handlers = board.events().onStartDestroying.Count();
    board.Destroy(ItemColorInfo::ByID(0));
    EXPECT_EQ(handlers, 0u);
}

// One addition of 150 points passes the first and the second star together. A goal that waited for
// exactly one announcement per star could miss its own, so the goal must read the number of stars
// reached.
TEST(StarGoal, CompletesByTheScoresStarEvenWhenOneAdditionPassesTwo) {
    GoalBoard board;
    board.score->stars = LevelStars{};
    auto goal = std::make_shared<StarGoal>();
    goal->starCount = 2;
    board.Add(goal);
    EXPECT_EQ(board.Shown(), "2");
    board.score->AddScore(150);
    EXPECT_EQ(goal->stars, 2);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_EQ(board.Shown(), LevelGoalCounter::CompleteText);
    // No handler is left on the star event once the goal is complete.
    EXPECT_EQ(board.scriptEvents->onReachedTheStar.Count(), 0u);

    // A star the score has no threshold for never completes.
    GoalBoard other;
    auto never = std::make_shared<StarGoal>();
    never->starCount = 4;
    other.Add(never);
    other.score->AddScore(1000);
    EXPECT_FALSE(never->IsComplete());
    // Points cannot bring this goal any nearer, so a slot is worth nothing to it even though it is
    // still incomplete.
    EXPECT_EQ(never->RateSlot(other.At(0, 0)), 0);
}

// The star goal rates a slot by the points its chip would give, 30 here. The colour goal rates the
// same slot 10 because the chip is of its colour, without regard to the raised reward, and rates
// the b beside it 0.
TEST(StarGoal, RatesADestroyableSlotByItsRewardUntilComplete) {
    GoalBoard board;
    auto goal = board.Add(std::make_shared<StarGoal>());
    board.ChipAt(0, 0)->SetScoreReward(30);
    EXPECT_EQ(goal->RateSlot(board.At(0, 0)), 30);
    auto collect = board.Add(ColorGoal(1, 5));
    EXPECT_EQ(collect->RateSlot(board.At(0, 0)), 10);
    EXPECT_EQ(collect->RateSlot(board.At(1, 0)), 0);
    // Enough points to complete the star goal, after which the same slot must be rated 0.
    board.score->AddScore(500);
    EXPECT_EQ(goal->RateSlot(board.At(0, 0)), 0);
}

TEST(CombinationsGoal, CountsMatchesDownToZeroAndStopsListening) {
    GoalBoard board;
    auto goal = std::make_shared<CombinationsGoal>();
    goal->SetupVariable(Size(2));
    board.Add(goal);
    EXPECT_EQ(board.Shown(), "2");
    board.events().onMatchSoultion.Raise(nullptr);
    EXPECT_EQ(board.Shown(), "1");
    board.events().onMatchSoultion.Raise(nullptr);
    // One match more than the goal asked for. It must not take the count below zero.
    board.events().onMatchSoultion.Raise(nullptr);
    EXPECT_EQ(goal->count, 0);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_EQ(goal->GetCounterValue(), "0");
}

// The four goals stand in the order that matters. The first has a text but wants 0 and so is
// complete, the second is incomplete without a text, the third is the first to meet both
// conditions, and the fourth shows that the search stops there.
TEST(LevelGoal, TheFailTextIsTheFirstIncompleteGoalsThatHasOne) {
    GoalBoard board;
    auto done = ColorGoal(1, 0);
    done->failReason = Platform::LocalizedString::Plain("Collect nothing");
    auto silent = ColorGoal(1, 5);
    auto wanted = ColorGoal(2, 5);
    wanted->failReason = Platform::LocalizedString::Plain("Collect 5 green");
    auto later = ColorGoal(3, 5);
    later->failReason = Platform::LocalizedString::Plain("Collect 5 blue");
    for (auto& goal : {done, silent, wanted, later})
        board.Add(goal);
    auto labelObject = Platform::SceneObject::Create("Reason");
    auto label = std::make_shared<Platform::LabelTemplate>();
    // The label is found by this ID, so the reason must arrive in its "value" as well as in the
    // text the gameplay returns.
    label->SetID(LevelGameplay::FailReasonLabel);
    labelObject->AddComponent(label);
    board.gameplay->SetFailReason(FailReason::Context);
    EXPECT_EQ(board.gameplay->FailReasonText(), "Collect 5 green");
    EXPECT_EQ(label->GetValue("value"), std::optional<std::string>("Collect 5 green"));
    // The label stands outside the board's own objects and would otherwise outlive the test.
    labelObject->Destroy();
}

TEST(LevelGoalCounter, CountersAreShownPerGoalReusedOnceHiddenAndShowCompleteAsV) {
    GoalBoard board;
    auto first = board.Add(ColorGoal(1, 1));
    auto second = board.Add(ColorGoal(2, 2));
    // A copy of the list, kept so that the counter taken back later can be compared with the one
    // that was hidden.
    auto counters = board.Counters();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_TRUE(counters[0]->Owner()->ActiveSelf());
    EXPECT_EQ(counters[0]->Owner()->Parent(), board.container);
    EXPECT_EQ(board.Shown(0), "1");
    EXPECT_EQ(board.Shown(1), "2");

    // Colour ID 0 is design colour 1, so this completes the first goal and leaves the second at 2.
    board.Destroy(ItemColorInfo::ByID(0));
    EXPECT_EQ(board.Shown(0), LevelGoalCounter::CompleteText);
    EXPECT_TRUE(first->isCounterComplete);

    // Without a clip player a hidden counter goes at once, and the next goal takes it back.
    board.field->RemoveContent(*second);
    EXPECT_FALSE(counters[1]->Owner()->ActiveSelf());
    auto third = board.Add(ColorGoal(3, 4));
    // Still two counters: the third goal got the hidden one, and no new one was made for it.
    ASSERT_EQ(board.Counters().size(), 2u);
    EXPECT_EQ(third->counterBodies.front(), counters[1]);
    EXPECT_EQ(board.Shown(1), "4");
}

TEST(LevelGoalCounter, WithClipsACounterAwakesPlaysCompleteOnceAndHidesWhenItsClipHasPlayed) {
    GoalBoard board;
    auto counterObject = board.container->Find("Counter");
    auto clips = std::make_shared<Platform::ClipLibrary>();
    for (const char* name : {"Awake", "Complete", "Hide"})
        clips->clips.push_back(PindlewoodTests::MoveClip(name, 4 * Dt));
    // The clips and the player go on before the goal is added, so the counter already has them
    // when it is shown and can start with "Awake".
    counterObject->AddComponent(clips);
    counterObject->AddComponent(std::make_shared<Platform::ClipPlayer>());
    auto goal = board.Add(ColorGoal(1, 1));
    auto counter = goal->counterBodies.front();
    auto player = counter->animator();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying("Awake"));

    board.Destroy(ItemColorInfo::ByID(0));
    EXPECT_TRUE(goal->isCounterComplete);
    EXPECT_TRUE(player->IsPlaying("Complete"));
    // With a clip player the completion is shown by the clip, so the text is not switched to the
    // complete mark.
    EXPECT_NE(board.Shown(), LevelGoalCounter::CompleteText);
    // Eight frames are twice the length of a clip, so "Complete" is over. If the refresh that
    // follows started it again, the player would be playing once more.
    Platform::ClipPlayer::AdvanceAll(8 * Dt);
    ASSERT_FALSE(player->IsPlaying());
    // Later refreshes leave a complete counter as it is.
    Platform::RefreshAllUI();
    EXPECT_FALSE(player->IsPlaying());

    // Hidden on the global scheduler: the object goes once "Hide" has played.
    board.field->RemoveContent(*goal);
    EXPECT_TRUE(player->IsPlaying("Hide"));
    int steps = 0;
    // Each round advances the clips by a frame and then steps the scheduler that watches for the
    // end. The limit of 20 keeps a counter that never hides from hanging the test, and at least 4
    // rounds must pass because "Hide" lasts four frames.
    for (; steps < 20 && counter->Owner()->ActiveSelf(); ++steps) {
        Platform::ClipPlayer::AdvanceAll(Dt);
        Platform::GlobalScheduler::Update().Step();
    }
    EXPECT_FALSE(counter->Owner()->ActiveSelf());
    EXPECT_GE(steps, 4);
}

// A collecting effect on a chip with a body, towards a counter with an icon.
struct FlightBoard : GoalBoard {
    std::shared_ptr<ColorCollectionGoal> goal = ColorGoal(1, 3);
    std::shared_ptr<TurnChip> chip;

    explicit FlightBoard(const char* effect) {
        // The effect is named before the goal joins the field. The chip needs a body too, as the
        // flight sets out from a content on the board.
        goal->collectingEffect = effect;
        Add(goal);
        chip = std::make_shared<TurnChip>();
        chip->SetBodyName(ChipBody);
        chip->SetColorInfo(ItemColorInfo::ByID(0));
        field->AddContent(chip);
    }
    // The same chip can be announced again and again, since raising the event does not take it off
    // the field. Each call stands for one more collected content.
    void Collect() { events().onStartDestroying.Raise(chip, nullptr); }
    std::vector<std::shared_ptr<Kovrel::Effects::Effect>> Flights() const {
        return space->Context()->GetMembers<Kovrel::Effects::Effect>();
    }
};

TEST(CollectionGoal, ACollectedContentCountsWhenItsFlightEndsHoweverItEnds) {
    // The page switcher is not part of the board, so it can be asked after a board is gone. It
    // counts as animating for as long as a flight is under way.
    auto& pages = Platform::PageSwitcher::Current();
    {
        FlightBoard board(FlightBody);
        board.Collect();
        ASSERT_EQ(board.Flights().size(), 1u);
        EXPECT_EQ(board.goal->collected, 0);
        EXPECT_TRUE(pages.IsAnimating());
        // Three frames of eight: the flight is still in the air and nothing may be counted yet.
        board.Frames(3);
        EXPECT_EQ(board.goal->collected, 0);
        ASSERT_TRUE(board.RunUntil([&] { return board.Flights().empty(); }, 30));
        EXPECT_EQ(board.goal->collected, 1);
        EXPECT_FALSE(pages.IsAnimating());
        EXPECT_EQ(board.Shown(), "2");

        // Killed on its way (the level closed): counted once, the token let go once.
        board.Collect();
        board.Collect();
        ASSERT_EQ(board.Flights().size(), 2u);
        // Of the two flights one is ended early and counted, giving 2. The other still holds the
        // page, so it stays animating until the board is destroyed at the end of this block.
        board.Flights().front()->Kill();
        EXPECT_EQ(board.goal->collected, 2);
        EXPECT_TRUE(pages.IsAnimating());
    }
    EXPECT_FALSE(pages.IsAnimating());

    {
        // A glide lands on the counter's icon: arriving and ending count once.
        FlightBoard board(GlideBody);
        // Moves the counter away from the origin, so the glide has a way to go and cannot arrive
        // within the first frame.
        board.container->SetLocalPosition({1, 0, 0});
        board.Collect();
        board.Frame();
        EXPECT_EQ(board.goal->collected, 0);
        ASSERT_TRUE(board.RunUntil([&] { return board.Flights().empty(); }, 60));
        EXPECT_EQ(board.goal->collected, 1);
        EXPECT_FALSE(pages.IsAnimating());
    }

    // A flight with nothing to run lands at once.
    FlightBoard board(BareFlightBody);
    // No frames are run here: the count and the release of the page must both have happened by the
    // time the announcement returns.
    board.Collect();
    EXPECT_EQ(board.goal->collected, 1);
    EXPECT_FALSE(pages.IsAnimating());
}

TEST(CollectionGoal, AWinOnTheLastMoveWaitsForTheFlightToLand) {
    FlightBoard board(FlightBody);
    // One chip is enough to win, and the limitation below allows a single move, so winning and
    // running out of moves fall on the same turn.
    board.goal->count = 1;
    auto limit = std::make_shared<TurnTests::StubLimitation>();
    limit->moves = 1;
    board.space->Add(limit);
    board.Start();
    ASSERT_TRUE(board.RunUntil([&] { return board.gameplay->IsWaitingForPlayerTurn(); }));
    // The flight must be in the air before the turn ends. At that point the goal has collected
    // nothing, and a check that did not wait for the landing would find the level failed.
    board.Collect();
    board.gameplay->OnNextTurn();
    // Stops on either outcome, so a wrong failure shows up in the next check and not as a run that
    // never ends.
    ASSERT_TRUE(board.RunUntil([&] { return board.gameplay->IsLevelComplete() || board.gameplay->IsLevelFailed(); }));
    EXPECT_TRUE(board.gameplay->IsLevelComplete());
}

} // namespace
