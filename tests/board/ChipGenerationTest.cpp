/*
 * Each test draws a small board from rows of text, puts generators, charges or limiters on it, and
 * drives them by hand through the controller's Generate, the board's Frame and the gravity-phase
 * event. GenBoard holds the shared wiring and records generated chips in order of creation. The
 * ChipGeneration fixture swaps the global content storage for the small one below and reloads the
 * usual one after each test. Tests that let chips fall call slots->Bake() once their generators
 * are placed and before they ask for chips.
 */
#include "tests/board/SlotFixtures.h"

#include "board/ChipGenerator.h"
#include "board/ChipGeneratorBody.h"
#include "board/ChipGeneratorCharge.h"
#include "board/ChipGeneratorController.h"
#include "board/ChipLimiter.h"
#include "board/ContentIDVariable.h"
#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "board/DefaultChipGenerator.h"
#include "board/ExtendedChipGenerator.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/SlotInfo.h"
#include "board/StraightChipPhysic.h"
#include "level/GravityTask.h"
#include "platform/AssetCatalog.h"
#include "platform/EntityBody.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/SpriteRenderer.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Chip generation on small boards built by hand: the controller's turn order, charges, the
// weighted cases with their keyed generators, the limiter and the extended generator's slot.
namespace {

using namespace SlotTests;
using KMatchThree::Core::ChipGenerator;
using KMatchThree::Core::ChipGeneratorCharge;
using KMatchThree::Core::ChipGeneratorChargeVariable;
using KMatchThree::Core::ChipGeneratorController;
using KMatchThree::Core::ChipLimiter;
using KMatchThree::Core::ColoredVariable;
using KMatchThree::Core::ContentIDVariable;
using KMatchThree::Core::ContentInfo;
using KMatchThree::Core::CountVariable;
using KMatchThree::Core::DefaultChipGenerator;
using KMatchThree::Core::ECGCasesVariable;
using KMatchThree::Core::ExtendedChipGenerator;
using KMatchThree::Core::GravityTask;
using KMatchThree::Core::ItemColor;
using KMatchThree::Core::LevelColorSettings;
using KMatchThree::Core::LevelContent;
using KMatchThree::Core::PresetColorSettings;
using KMatchThree::Core::SlotContent;
using KMatchThree::Core::StraightChipPhysic;
using Kovrel::Serialization::ISerializableExtensions;
using Kovrel::Serialization::Serializator;
using Platform::SideFlags;

// Plain is the chip the tests expect as the default one, and it alone carries storageElementFlags.
// Ghost names an icon that PrepareAssetsOnce does not load, so it can be generated but not shown.
// Shown differs from Extended by having a body, which the icon test needs.
const char* const Storage = R"( {
	{"type":"KMatchThree.Core.SimpleChip","ID":"Plain","storageElementFlags":"2","miniIcon":"ChipGenerationTest.PlainIcon"},
	{"type":"KMatchThree.Core.SimpleChip","ID":"Striped","miniIcon":"ChipGenerationTest.StripedIcon"},
	{"type":"KMatchThree.Core.SimpleChip","ID":"Bomb","miniIcon":"ChipGenerationTest.BombIcon"},
	{"type":"KMatchThree.Core.SimpleChip","ID":"Ghost","miniIcon":"ChipGenerationTest.NoSuchIcon"},
	{"type":"KMatchThree.Core.SimpleBlock","ID":"Box"},
	{"type":"KMatchThree.Core.ExtendedChipGenerator","ID":"Extended"},
	{"type":"KMatchThree.Core.ExtendedChipGenerator","ID":"Shown","body":"ChipGenerationTest.Generator"},
	{"type":"KMatchThree.Core.ChipGeneratorCharge","ID":"Charge"},
	{"type":"KMatchThree.Core.ChipLimiter","ID":"Limiter"}
})";

// A generator body whose "Icons" area (2 x 0.5 around its centre) holds three sprite renderers,
// the last one switched off; and the icons of the chips above.
void PrepareAssetsOnce() {
    // The asset catalogue is global and nothing here unloads it, so the flag keeps later tests
    // from loading the same names again.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    Platform::AssetCatalog::Main().LoadText(R"( {
	{
		"type":"Platform.BodyTemplate",
		"name":"ChipGenerationTest.Generator",
		"root":{
			"type":"Platform.SceneObject",
			"name":"ChipGenerationTest.Generator",
			"children":{
				{
					"type":"Platform.SceneObject",
					"name":"Icons",
					"components":{
						{"type":"Platform.UIRect","size":"2x0.5"}
					},
					"children":{
						{"type":"Platform.SceneObject","name":"First","components":{{"type":"Platform.SpriteRenderer"}}},
						{"type":"Platform.SceneObject","name":"Second","components":{{"type":"Platform.SpriteRenderer"}}},
						{"type":"Platform.SceneObject","name":"Third","active":"0","components":{{"type":"Platform.SpriteRenderer"}}}
					}
				}
			}
		}
	},
	{"type":"Platform.Sprite","name":"ChipGenerationTest.PlainIcon"},
	{"type":"Platform.Sprite","name":"ChipGenerationTest.StripedIcon"},
	{"type":"Platform.Sprite","name":"ChipGenerationTest.BombIcon"}
})",
                                            "chip generation test");
}

// Makes a new record on each call, so two cases built from the same ID do not share one.
std::shared_ptr<ContentInfo> Design(const std::string& id) {
    return std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>(id));
}

// The ID must name a kind whose design has a ColoredVariable, as the chips do, because the
// variable is used without a check.
std::shared_ptr<ContentInfo> ColouredDesign(const std::string& id, KMatchThree::Core::ItemColorInfo colour) {
    auto design = Design(id);
    design->GetVariable<ColoredVariable>()->info = colour;
    return design;
}

// Stored prototypes are shared by everyone who looks them up, so whatever goes onto a board has to
// be a copy. The cast gives null when the prototype is not a T.
template <class T> std::shared_ptr<T> CloneOf(const std::string& id) {
    return std::dynamic_pointer_cast<T>(ISerializableExtensions::Clone(LevelContent::GetItem<LevelContent>(id)));
}

// A task of the turn loop that is no gravity phase.
class OtherTask : public KMatchThree::Core::LevelGameplay::InternalTask {
public:
    // Ends at once. The limiter test needs no more than a task whose type is not GravityTask.
    Kovrel::Routine Logic() override { co_return; }
};

// A missing record and a record without an ID both give nullopt, so a comparison with an expected
// ID fails cleanly where a dereference would crash.
std::optional<std::string> IdOf(const std::shared_ptr<ContentInfo>& info) {
    return info ? info->ID() : std::nullopt;
}

// A board with a straight physic, a generator controller and colour settings that map the design
// colours 0..3 to the colour IDs 5, 3, 8, 1. Generated chips start falling, as in a gravity phase.
struct GenBoard : Board {
    explicit GenBoard(const std::vector<std::string>& rows, std::int64_t seed = 7) : Board(rows, seed) {
        physic = std::make_shared<StraightChipPhysic>();
        field->AddContent(physic);
        controller = std::make_shared<ChipGeneratorController>();
        field->AddContent(controller);
        settings = std::make_shared<PresetColorSettings>();
        // The position in this list is the design colour and the value is the level's colour ID.
        // The loop below enters the pairs 0 to 5, 1 to 3, 2 to 8 and 3 to 1, so a record with
        // design colour 2 makes a chip of colour 8.
        settings->colorIDs = {5, 3, 8, 1};
        for (int design = 0; design < 4; ++design)
            settings->dictionary.Add(design, settings->colorIDs[static_cast<std::size_t>(design)]);
        field->GetContext()->SetArgument<LevelColorSettings>(settings);
        // The handler holds this, so a GenBoard must stay where it was built. The chip is recorded
        // before its simulation starts, which keeps the list in order of creation whatever the
        // start sets off.
        field->events->onGenerate.Add([this](const std::shared_ptr<Chip>& chip) {
            generated.push_back(chip);
            chip->StartSimulation();
        });
    }

    template <class T> std::shared_ptr<T> Generator(int x, int y, std::shared_ptr<T> generator) {
        // The generator takes its slot's position before it is placed. Tests later compare new
        // chips and the slot's rect with that position.
        generator->SetPosition(At(x, y)->Position());
        return Put(x, y, generator);
    }
    std::shared_ptr<ExtendedChipGenerator> Extended(int x, int y, const std::vector<std::pair<std::string, float>>& cases,
                                                    const std::string& prototype = "Extended") {
        // The cases are added to the design first, because the generator receives them through
        // ApplyDesign. Weights go in unchanged, so a test can pass zero or negative ones. A test
        // that needs a body passes "Shown" as the prototype.
        auto design = Design(prototype);
        for (auto& [id, weight] : cases) {
            auto item = std::make_shared<ExtendedChipGenerator::ECGCase>();
            item->info = Design(id);
            item->weight = weight;
            design->GetVariable<ECGCasesVariable>()->value->push_back(item);
        }
        auto generator = CloneOf<ExtendedChipGenerator>(prototype);
        generator->ApplyDesign(*design);
        return Generator(x, y, generator);
    }
    std::shared_ptr<ChipLimiter> Limiter(const std::string& chip, int cap) {
        auto design = Design("Limiter");
        design->GetVariable<ContentIDVariable>()->id = chip;
        design->GetVariable<CountVariable>()->value = cap;
        auto limiter = CloneOf<ChipLimiter>("Limiter");
        limiter->ApplyDesign(*design);
        // A limiter belongs to the field and not to a slot, so it is added here directly and caps
        // its chip across the whole board.
        field->AddContent(limiter);
        return limiter;
    }
    std::shared_ptr<Chip> PlainChip(int x, int y, const std::string& id) {
        auto chip = CloneOf<Chip>(id);
        chip->SetPosition(At(x, y)->Position());
        return Put(x, y, chip);
    }
    std::shared_ptr<Chip> ChipAt(int x, int y) const { return At(x, y)->GetContent<Chip>(); }
    // Only announces a gravity task and does not run it. Limiters recount on this event, so a test
    // can start a phase without moving any chip.
    void StartGravityPhase() const { field->events->onStartTask.Raise(std::make_shared<GravityTask>()); }

    std::shared_ptr<StraightChipPhysic> physic;
    std::shared_ptr<ChipGeneratorController> controller;
    std::shared_ptr<PresetColorSettings> settings;
    std::vector<std::shared_ptr<Chip>> generated;
};

class ChipGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareAssetsOnce();
        // This replaces the earlier content and does not add to it: the test that loads Striped
        // alone afterwards finds no default chip.
        LevelContent::storage().LoadText(Storage);
    }
    void TearDown() override { LevelContent::storage().Reload(); }
};

TEST_F(ChipGeneration, AGeneratorFillsItsColumnOneChipPerCallAsTheChipsLeaveItsSlot) {
    GenBoard board({".", ".", "."});
    auto generator = board.Generator(0, 2, std::make_shared<DefaultChipGenerator>());
    board.slots->Bake();
    ASSERT_EQ(board.controller->generators, std::vector<std::shared_ptr<ChipGenerator>>{generator});
    ASSERT_EQ(IdOf(generator->defaultChipInfo), "Plain");

    // One call makes at most one chip and returns whether it made one. The chip appears in the
    // generator's own slot, here the top one at y 2.
    ASSERT_TRUE(board.controller->Generate());
    auto first = board.ChipAt(0, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(board.generated, std::vector<std::shared_ptr<Chip>>{first});
    EXPECT_EQ(first->GetID(), "Plain");
    EXPECT_EQ(first->emitType, SlotContent::EmitType::Generated);
    EXPECT_EQ(first->field(), board.field);
    EXPECT_EQ(first->Position(), generator->Position());
    // The default chip's colour is drawn among the level's colours when it joins the field.
    EXPECT_EQ(first->colorInfo().type, ItemColor::Known);
    EXPECT_NE(std::find(board.settings->colorIDs.begin(), board.settings->colorIDs.end(), first->colorInfo().ID),
              board.settings->colorIDs.end());

    // The generator's slot is full until the chip's first frame takes it down.
    EXPECT_FALSE(board.controller->Generate());
    // One frame is enough for the chip to take the lowest free slot. The first goes from y 2 to y
    // 0, so the second ends at y 1 and the third has to stay at y 2.
    board.Frame();
    EXPECT_EQ(first->slotModule->Slot(), board.At(0, 0));
    ASSERT_TRUE(board.controller->Generate());
    auto second = board.ChipAt(0, 2);
    board.Frame();
    EXPECT_EQ(second->slotModule->Slot(), board.At(0, 1));
    ASSERT_TRUE(board.controller->Generate());
    auto third = board.ChipAt(0, 2);
    board.Frame();
    EXPECT_EQ(third->slotModule->Slot(), board.At(0, 2));
    // The third chip keeps the generator's slot even after its frame, so the column is full and
    // the generator stays silent.
    EXPECT_FALSE(board.controller->Generate());
    // One onGenerate per chip, in order.
    EXPECT_EQ(board.generated, (std::vector<std::shared_ptr<Chip>>{first, second, third}));
}

TEST_F(ChipGeneration, TheFirstRegisteredGeneratorKeepsTheTurnWhileItsColumnTakesChips) {
    GenBoard board({"..", ".."});
    auto left = board.Generator(0, 1, std::make_shared<DefaultChipGenerator>());
    auto right = board.Generator(1, 1, std::make_shared<DefaultChipGenerator>());
    board.slots->Bake();
    // Asks for one chip and names the slot it was made in. It relies on the handler in GenBoard
    // having added that chip as the last entry of generated.
    auto madeIn = [&board]() -> std::string {
        if (!board.controller->Generate())
            return "none";
        return board.generated.back()->slotModule->Center().ToString();
    };

    // A full first generator passes the turn within the same frame.
    EXPECT_EQ(madeIn(), "(0, 1)");
    EXPECT_EQ(madeIn(), "(1, 1)");
    board.Frame();
    // Both chips went down: the first generator is empty again and comes first.
    EXPECT_EQ(madeIn(), "(0, 1)");
    // The left column already holds a chip at y 0, so its second chip rests in the generator's
    // slot at y 1. This frame therefore does not free the left generator, and the turn passes to
    // the right one.
    board.Frame();
    EXPECT_EQ(madeIn(), "(1, 1)");
    // No frame has run since the last chip, so the right generator's slot is still taken, and the
    // left column is full.
    EXPECT_EQ(madeIn(), "none");

    // A generator that left the field leaves the controller.
    left->HideAndKill();
    EXPECT_EQ(board.controller->generators, std::vector<std::shared_ptr<ChipGenerator>>{right});
}

TEST_F(ChipGeneration, ANeighbourThatFeedsTheGeneratorsSlotMakesItWaitUnlessAnObstacleBlocksIt) {
    struct Case {
        const char* name;
        bool block;
        Block::BlockingType blocking;
        bool actual;
    };
    // The hole expects the same result as the open neighbour: only an obstacle stops the neighbour
    // from counting as a feeder. In the first case block is false, so its blocking value is not
    // used.
    for (const Case& c : {Case{"an open neighbour", false, Block::BlockingType::Obstacle, false},
                          Case{"an obstacle", true, Block::BlockingType::Obstacle, true},
                          Case{"a hole", true, Block::BlockingType::Hole, false}}) {
        SCOPED_TRACE(c.name);
        GenBoard board({".."});
        auto generator = board.Generator(0, 0, std::make_shared<DefaultChipGenerator>());
        board.slots->Bake();
        // Checked before the neighbour is turned, so a later false can only come from the new
        // falling side.
        EXPECT_TRUE(generator->IsActual());
        // The right neighbour lets its chips fall to the left, into the generator's slot.
        auto neighbour = board.At(1, 0);
        // The falling table maps a side to the slot that chips leave for. Add enters the side with
        // an empty target, and CalculateFallingSlot then fills it in, so a changed side has no
        // effect without that call.
        neighbour->falling.Clear();
        neighbour->falling.Add(SideFlags::Left, {});
        neighbour->CalculateFallingSlot();
        ASSERT_EQ(neighbour->falling.Find(SideFlags::Left)->lock(), board.At(0, 0));
        if (c.block)
            board.Put<TWall>(1, 0)->blockingType = c.blocking;
        EXPECT_EQ(generator->IsActual(), c.actual);
        // The controller must agree with IsActual, because this board has no other generator that
        // could answer in its place.
        EXPECT_EQ(board.controller->Generate(), c.actual);
    }

    // A disabled generator or slot makes nothing either.
    GenBoard board({"."});
    auto generator = board.Generator(0, 0, std::make_shared<DefaultChipGenerator>());
    board.slots->Bake();
    generator->SetEnabled(false);
    EXPECT_FALSE(board.controller->Generate());
    // Switched on again first, so that the next check fails because of the slot alone.
    generator->SetEnabled(true);
    board.At(0, 0)->SetEnabled(false);
    EXPECT_FALSE(generator->IsActual());
}

TEST_F(ChipGeneration, AChargeGivesItsRecordsFromTheDesignsOwnListThenDiesAndTheRuleTakesOver) {
    GenBoard board({"."});
    auto generator = board.Generator(0, 0, std::make_shared<DefaultChipGenerator>());
    auto design = Design("Charge");
    auto variable = design->GetVariable<ChipGeneratorChargeVariable>();
    ASSERT_NE(variable, nullptr);
    // Records are taken from the front, so Striped must come out before Bomb.
    variable->chips->push_back(Design("Striped"));
    variable->chips->push_back(Design("Bomb"));
    auto charge = CloneOf<ChipGeneratorCharge>("Charge");
    charge->ApplyDesign(*design);
    // Both sides are pointers, so this checks that the charge holds the very list of the design
    // and not an equal copy. The checks on variable->chips further down depend on it.
    ASSERT_EQ(charge->chips, variable->chips);
    board.Put(0, 0, charge);
    board.slots->Bake();
    // The charge lies among the slot modifiers, the generator after it.
    EXPECT_EQ(board.At(0, 0)->content.Find(&Kovrel::Utilities::TypeOf<KMatchThree::Core::SlotModifier>())->size(), 1u);

    // Makes a chip, reads its ID and removes it at once. That empties the slot, so the next call
    // can generate again without a frame.
    auto next = [&board]() -> std::optional<std::string> {
        if (!board.controller->Generate())
            return std::nullopt;
        auto chip = board.generated.back();
        auto id = chip->GetID();
        chip->HideAndKill();
        return id;
    };
    EXPECT_EQ(next(), "Striped");
    // What the charge consumed is gone from the design too.
    ASSERT_EQ(variable->chips->size(), 1u);
    EXPECT_EQ(IdOf(variable->chips->front()), "Bomb");
    EXPECT_EQ(next(), "Bomb");
    EXPECT_TRUE(variable->chips->empty());
    // Using up the last record does not end the charge. It lives on with an empty list until it is
    // asked once more.
    EXPECT_TRUE(charge->IsAlive());
    // The third request ends the charge and falls back to the generator's rule in the same call.
    EXPECT_EQ(next(), "Plain");
    EXPECT_FALSE(charge->IsAlive());
    EXPECT_TRUE(board.At(0, 0)->GetAllContent<KMatchThree::Core::SlotModifier>()->empty());
    // The one content left is the generator: next() has removed its chip, and the spent charge is
    // gone.
    EXPECT_EQ(board.At(0, 0)->GetAllContent().size(), 1u);
    EXPECT_EQ(next(), "Plain");
}

TEST_F(ChipGeneration, DesignColoursAreColourSlotsOfTheLevel) {
    using KMatchThree::Core::ItemColorInfo;
    struct Case {
        const char* name;
        ItemColorInfo design;
        ItemColorInfo chip;
    };
    GenBoard board({"."});
    auto generator = board.Generator(0, 0, std::make_shared<DefaultChipGenerator>());
    board.slots->Bake();
    // The design colour is looked up in the settings' dictionary. Colour 2 is entered there with
    // 8, while 7 has no entry and gives -1. The last two cases carry no number to look up and pass
    // through as they are.
    for (const Case& c : {Case{"a mapped slot", ItemColorInfo::ByID(2), ItemColorInfo::ByID(8)},
                          Case{"an unmapped slot", ItemColorInfo::ByID(7), ItemColorInfo::ByID(-1)},
                          // A universal colour names no slot; it stays universal.
                          Case{"universal", ItemColorInfo::Universal, ItemColorInfo::Universal},
                          Case{"no colour", ItemColorInfo::None, ItemColorInfo::None}}) {
        SCOPED_TRACE(c.name);
        auto design = ColouredDesign("Striped", c.design);
        // The record is handed over directly, so neither the controller nor the generator's own
        // choice of chip plays a part.
        auto chip = generator->Generate(design);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->colorInfo(), c.chip);
        // The record is copied, never changed.
        EXPECT_EQ(design->GetVariable<ColoredVariable>()->info, c.design);
        // Frees the slot for the next case, since a generator with a chip in its slot returns
        // null.
        chip->HideAndKill();
    }
}

TEST_F(ChipGeneration, RecordsThatCannotMakeAChipGiveNothing) {
    GenBoard board({"."});
    auto generator = board.Generator(0, 0, std::make_shared<DefaultChipGenerator>());
    board.slots->Bake();
    PindlewoodTests::LogCapture log;
    EXPECT_EQ(generator->Generate(nullptr), nullptr);
    // This record exists but has no prototype behind it, which is a different failure from the
    // null record above.
    EXPECT_EQ(generator->Generate(std::make_shared<ContentInfo>()), nullptr);
    // A block would never leave the generator's slot.
    EXPECT_EQ(generator->Generate(Design("Box")), nullptr);
    EXPECT_TRUE(log.Mentions("'Box' is not a chip"));
    // The refused block must not stay behind in the slot, or the Striped chip below could not be
    // made.
    EXPECT_TRUE(board.At(0, 0)->GetAllContent<Block>()->empty());

    // Nor does a generator that is not empty.
    ASSERT_NE(generator->Generate(Design("Striped")), nullptr);
    EXPECT_EQ(generator->Generate(Design("Striped")), nullptr);
    // Counts the chips of the whole field: the refused calls have left none behind, not even
    // outside the slot.
    EXPECT_EQ(board.field->GetContext()->GetMembers<Chip>().size(), 1u);
}

TEST_F(ChipGeneration, WithoutADefaultPlainChipTheDefaultGeneratorsMakeNothingAndTheFieldSaysSoOnce) {
    // Takes the place of the fixture's storage, so Plain is missing. TearDown reloads the usual
    // content afterwards.
    LevelContent::storage().LoadText(R"( {{"type":"KMatchThree.Core.SimpleChip","ID":"Striped"}})");
    GenBoard board({"..."});
    PindlewoodTests::LogCapture log;
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(board.Generator(x, 0, std::make_shared<DefaultChipGenerator>())->defaultChipInfo, nullptr);
    // Three generators each miss their default chip, yet one message is logged, because the report
    // is made once for the field and not once for each generator.
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Mentions("has no default SimpleChip"));
    board.slots->Bake();
    // A generator without a default chip is passed over quietly, even though its slot is free.
    EXPECT_FALSE(board.controller->Generate());
}

// Uses neither the storage nor a board, so it needs no fixture. With a height of 5 the rows run
// from 0 to 4 and the top one is y 4. The loop goes on to y 5 to show that a row above the field
// does not suit either.
TEST(DefaultChipGenerator, SuitsNewSlotsOfTheTopRowOnly) {
    KMatchThree::Core::Level level;
    level.size = GridPoint(4, 5);
    DefaultChipGenerator generator;
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(generator.IsSuitableForNewSlot(level, KMatchThree::Core::SlotInfo(GridPoint(2, y))), y == 4) << y;
}

TEST_F(ChipGeneration, WeightedCasesFollowTheGeneratorKeyedByItsSlot) {
    // Takes 40 picks through GetNextChipInfo alone. No chip is made, so the slot never fills up
    // and each pick draws again.
    auto picks = [](const std::shared_ptr<ExtendedChipGenerator>& generator) {
        std::vector<std::optional<std::string>> ids;
        for (int i = 0; i < 40; ++i)
            ids.push_back(IdOf(generator->GetNextChipInfo()));
        return ids;
    };
    GenBoard a({"..."}, 31);
    auto generator = a.Extended(2, 0, {{"Striped", 3}, {"Plain", 1}});
    // The generator's seed comes from the board's seed and a key naming its slot. Neither the
    // order of creation nor other draws enter into it.
    EXPECT_EQ(generator->Random().SeedValue(), Kovrel::KRandom(31).Next("Generator_(2, 0)"));

    // The rule: r drawn in [0, total) unkeyed, the first case that takes r to 0 or below.
    Kovrel::KRandom replica(generator->Random().SeedValue());
    std::vector<std::optional<std::string>> expected;
    // With weights 3 and 1 the total is 4. A draw of 2.2 less 3 is below 0, so Striped is picked.
    // A draw of 3.5 leaves 0.5, and taking off the next weight of 1 gives -0.5, so Plain is
    // picked.
    for (int i = 0; i < 40; ++i)
        expected.push_back(replica.Range(0.0f, 4.0f) <= 3.0f ? "Striped" : "Plain");
    auto sequence = picks(generator);
    EXPECT_EQ(sequence, expected);
    // Makes sure that the expected list holds both IDs, since a list of Striped alone would prove
    // little about the order.
    EXPECT_NE(std::count(sequence.begin(), sequence.end(), "Plain"), 0);
    EXPECT_GT(std::count(sequence.begin(), sequence.end(), "Striped"), std::count(sequence.begin(), sequence.end(), "Plain"));

    // The same seed gives the same picks, whatever else registered and drew before.
    GenBoard b({"..."}, 31);
    // Another generator joins and makes a chip before the one under test exists. If they shared a
    // random stream, the picks below would shift.
    b.Generator(0, 0, std::make_shared<DefaultChipGenerator>());
    b.controller->Generate();
    auto again = b.Extended(2, 0, {{"Striped", 3}, {"Plain", 1}});
    EXPECT_EQ(picks(again), expected);

    // Two generators drawing in turns, in either order, each follow their own stream.
    auto interleaved = [](bool leftFirst) {
        GenBoard board({"..."}, 31);
        auto left = board.Extended(0, 0, {{"Striped", 3}, {"Plain", 1}});
        auto right = board.Extended(2, 0, {{"Striped", 3}, {"Plain", 1}});
        std::vector<std::optional<std::string>> fromLeft, fromRight;
        for (int i = 0; i < 40; ++i) {
            // Each round draws exactly once from either generator and only the order changes. With
            // leftFirst false, the left one goes first in rounds 0, 3, 6 and so on, and second in
            // the others.
            if (leftFirst || i % 3 == 0)
                fromLeft.push_back(IdOf(left->GetNextChipInfo()));
            fromRight.push_back(IdOf(right->GetNextChipInfo()));
            if (!leftFirst && i % 3 != 0)
                fromLeft.push_back(IdOf(left->GetNextChipInfo()));
        }
        return std::pair(fromLeft, fromRight);
    };
    auto [leftA, rightA] = interleaved(true);
    auto [leftB, rightB] = interleaved(false);
    EXPECT_EQ(rightA, expected);
    EXPECT_EQ(rightB, expected);
    EXPECT_EQ(leftA, leftB);

    // Another seed, another sequence.
    GenBoard c({"..."}, 32);
    EXPECT_NE(picks(c.Extended(2, 0, {{"Striped", 3}, {"Plain", 1}})), expected);

    // A case without weight, or with a negative one, takes no part in the draw and leaves the
    // shares of the others as they are.
    GenBoard e({"."});
    // Only Striped and Ghost count, so the total is 2 and both can come up. If the -1 were added
    // in, the total would be 1, each draw would end at Striped, and the check for Ghost below
    // would fail.
    auto mixed = e.Extended(0, 0, {{"Striped", 1}, {"Bomb", -1}, {"Plain", 0}, {"Ghost", 1}});
    auto mixedPicks = picks(mixed);
    EXPECT_EQ(std::count(mixedPicks.begin(), mixedPicks.end(), "Bomb"), 0);
    EXPECT_EQ(std::count(mixedPicks.begin(), mixedPicks.end(), "Plain"), 0);
    EXPECT_GT(std::count(mixedPicks.begin(), mixedPicks.end(), "Striped"), 0);
    EXPECT_GT(std::count(mixedPicks.begin(), mixedPicks.end(), "Ghost"), 0);

    // Cases without weight, or without a prototype, give nothing.
    GenBoard d({"."});
    auto empty = d.Extended(0, 0, {{"Striped", 0}});
    auto lost = std::make_shared<ExtendedChipGenerator::ECGCase>();
    // This case keeps its default weight of 1, but its record has no prototype. The two cases thus
    // fail for different reasons.
    lost->info = std::make_shared<ContentInfo>();
    // Added to the generator's own list after the design was applied, which shows that the list is
    // read at each pick.
    empty->cases->push_back(lost);
    EXPECT_EQ(empty->GetNextChipInfo(), nullptr);
    EXPECT_FALSE(d.controller->Generate());
}

TEST_F(ChipGeneration, ALimiterCapsItsChipByTheCountAtThePhaseStart) {
    GenBoard board({"....", "...."});
    auto generator = board.Extended(0, 1, {{"Striped", 3}, {"Plain", 1}});
    auto limiter = board.Limiter("Striped", 2);
    EXPECT_EQ(limiter->chipID, "Striped");
    EXPECT_EQ(limiter->count, 2);
    EXPECT_EQ(board.controller->limiters, std::vector<std::shared_ptr<ChipLimiter>>{limiter});
    EXPECT_EQ(limiter->GetVariables(),
              (std::vector<const Kovrel::Utilities::TypeInfo*>{&Kovrel::Utilities::TypeOf<ContentIDVariable>(),
                                                               &Kovrel::Utilities::TypeOf<CountVariable>()}));
    // Two Striped chips bring the count to the cap of 2. The Bomb is there to show that other
    // chips are not counted.
    board.PlainChip(2, 0, "Striped");
    board.PlainChip(3, 0, "Striped");
    board.PlainChip(3, 1, "Bomb");
    board.slots->Bake();

    // Only a gravity phase recounts; with the cap reached every pick gives the other case.
    board.field->events->onStartTask.Raise(std::make_shared<OtherTask>());
    // The two chips are on the board already, but neither placing them nor starting another kind
    // of task updates the count.
    EXPECT_EQ(limiter->currentCount, 0);
    board.StartGravityPhase();
    EXPECT_EQ(limiter->currentCount, 2);
    // Without the cap Striped would win about three picks in four, so 20 picks of Plain in a row
    // are no accident.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(IdOf(generator->GetNextChipInfo()), "Plain");
    // The cap works through the case's enabled flag, which a pick sets from the limiters. The case
    // stays in the list and can come back later.
    EXPECT_FALSE(generator->cases->front()->enabled);

    // With every case capped the extended generator makes nothing; a default generator is never
    // capped.
    auto plainLimiter = board.Limiter("Plain", 0);
    EXPECT_EQ(generator->GetNextChipInfo(), nullptr);
    EXPECT_FALSE(board.controller->Generate());
    board.Generator(1, 1, std::make_shared<DefaultChipGenerator>());
    ASSERT_TRUE(board.controller->Generate());
    EXPECT_EQ(board.generated.back()->slotModule->Center(), GridPoint(1, 1));
    // Plain is capped at 0 and is made all the same, because the default generator does not ask
    // the limiters.
    EXPECT_EQ(board.generated.back()->GetID(), "Plain");

    // A chip on a hidden slot does not count.
    board.At(3, 0)->SetEnabled(false);
    board.StartGravityPhase();
    EXPECT_EQ(limiter->currentCount, 1);
    // The counted Plain is the chip that the default generator has just made. Plain stays over its
    // cap of 0 while Striped is at 1 of 2, so Striped is the only case left to pick.
    EXPECT_EQ(plainLimiter->currentCount, 1);
    EXPECT_EQ(IdOf(generator->GetNextChipInfo()), "Striped");

    // A limiter that left the field caps nothing more.
    limiter->Kill();
    plainLimiter->Kill();
    EXPECT_TRUE(board.controller->limiters.empty());
}

TEST_F(ChipGeneration, GeneratedChipsCountAtOnceAndDestroyedOnesUntilTheNextPhase) {
    GenBoard board({"."});
    auto generator = board.Extended(0, 0, {{"Striped", 1}});
    auto limiter = board.Limiter("Striped", 1);
    board.slots->Bake();
    board.StartGravityPhase();
    ASSERT_TRUE(board.controller->Generate());
    // The count goes up as soon as the chip is made, with no new phase. Otherwise a generator
    // could go past its cap within one phase.
    EXPECT_EQ(limiter->currentCount, 1);
    board.generated.back()->HideAndKill();
    // The slot is empty again, so it is the limiter that refuses here: the count stays at 1
    // although the chip is gone.
    EXPECT_FALSE(board.controller->Generate());
    board.StartGravityPhase();
    // The recount finds no Striped on the board, which puts the count below the cap of 1 again.
    EXPECT_EQ(limiter->currentCount, 0);
    EXPECT_TRUE(board.controller->Generate());
}

TEST_F(ChipGeneration, TheExtendedGeneratorTurnsTowardTheExitAndReachesItsSlotBackwards) {
    GenBoard board({"..", ".."});
    auto generator = board.Extended(0, 1, {{"Plain", 1}});
    auto slot = board.At(0, 1);
    const Platform::Vector2 p = generator->Position();
    // Compares all four edges, because a turn moves one edge outwards and has to bring the earlier
    // one back in.
    auto expectRect = [&slot](float xMin, float yMin, float xMax, float yMax) {
        const Platform::Rect rect = slot->GetRect();
        EXPECT_FLOAT_EQ(rect.xMin(), xMin);
        EXPECT_FLOAT_EQ(rect.yMin(), yMin);
        EXPECT_FLOAT_EQ(rect.xMax(), xMax);
        EXPECT_FLOAT_EQ(rect.yMax(), yMax);
    };
    // Half a slot. An edge at this distance from the centre is an ordinary one, while the edge
    // behind the generator lies a full Offset away.
    const float h = Slot::Offset / 2;

    // Chips leave downwards: the body stays upright and the rect reaches one slot up.
    board.slots->Bake();
    EXPECT_EQ(generator->orientationSide, SideFlags::Bottom);
    EXPECT_FLOAT_EQ(generator->Direction(), 0);
    expectRect(p.x - h, p.y - h, p.x + h, p.y + Slot::Offset);

    // Replacing the side does nothing to the generator by itself. It turns when
    // CalculateFallingSlot has found the new target.
    slot->falling.Clear();
    slot->falling.Add(SideFlags::Right, {});
    slot->CalculateFallingSlot();
    EXPECT_EQ(generator->orientationSide, SideFlags::Right);
    EXPECT_FLOAT_EQ(generator->Direction(), -270);
    // The exit is on the right, so the rect now reaches a full slot to the left, and the top edge
    // is back at half a slot.
    expectRect(p.x - Slot::Offset, p.y - h, p.x + h, p.y + h);

    // No target: no side, no turn, the plain square.
    slot->falling.Clear();
    // The slot is in the top row, so there is no slot above it and the side stays without a
    // target.
    slot->falling.Add(SideFlags::Top, {});
    slot->CalculateFallingSlot();
    EXPECT_EQ(generator->orientationSide, SideFlags::Null);
    EXPECT_FLOAT_EQ(generator->Direction(), 0);
    expectRect(p.x - h, p.y - h, p.x + h, p.y + h);

    // Moved to another slot, it follows that slot only.
    board.At(1, 1)->AddContent(generator);
    slot->falling.Clear();
    // This side has a target, the slot at (1, 1). A generator still tied to its old slot would
    // turn to the right here.
    slot->falling.Add(SideFlags::Right, {});
    slot->CalculateFallingSlot();
    EXPECT_EQ(generator->orientationSide, SideFlags::Null);
    board.At(1, 1)->CalculateFallingSlot();
    EXPECT_EQ(generator->orientationSide, SideFlags::Bottom);
    // The random seed follows the move: its key names the new slot, and the board's seed is the
    // default of 7.
    EXPECT_EQ(generator->Random().SeedValue(), Kovrel::KRandom(7).Next("Generator_(1, 1)"));

    // Once it has left the field its last slot no longer turns it.
    generator->HideAndKill();
    board.At(1, 1)->falling.Clear();
    // There is no slot to the right of (1, 1). A generator that still listened would fall back to
    // Null, so keeping Bottom shows that the tie is cut.
    board.At(1, 1)->falling.Add(SideFlags::Right, {});
    board.At(1, 1)->CalculateFallingSlot();
    EXPECT_EQ(generator->orientationSide, SideFlags::Bottom);
}

TEST_F(ChipGeneration, TheExtendedGeneratorShowsTheIconsOfItsSpecialChipsMostLikelyFirst) {
    GenBoard board({"...."});
    auto& assets = Platform::AssetCatalog::Main();
    // The default chip has an icon, but the default chip is no news.
    auto plainOnly = board.Extended(0, 0, {{"Plain", 1}}, "Shown");
    // With no icon to show, the generator gets no body at all, although its prototype names one.
    EXPECT_EQ(plainOnly->Body(), nullptr);

    // Plain has the highest weight but is left out as the default chip, and Ghost is left out
    // because its sprite does not exist. That leaves Bomb with 3 and Striped with 1, in this
    // order, although Striped comes first in the list.
    auto shown = board.Extended(1, 0, {{"Plain", 5}, {"Striped", 1}, {"Bomb", 3}, {"Ghost", 2}}, "Shown");
    ASSERT_NE(shown->Body(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KMatchThree::Core::ChipGeneratorBody>(shown->Body()), nullptr);
    auto icons = shown->BodyObject()->Find("Icons");
    ASSERT_NE(icons, nullptr);
    auto renderer = [&icons](const char* name) { return icons->Find(name)->GetComponent<Platform::SpriteRenderer>(); };
    // The area is 2 wide around its centre: the icons sit on its bottom edge from end to end.
    EXPECT_EQ(renderer("First")->GetSprite(), assets.FindSprite("ChipGenerationTest.BombIcon"));
    EXPECT_TRUE(icons->Find("First")->ActiveSelf());
    // Positions are relative to the centre of the 2 x 0.5 area. Two icons stand at -1 and 1, and
    // the bottom edge is half of 0.5 below the centre, which gives -0.25.
    EXPECT_EQ(icons->Find("First")->LocalPosition(), Platform::Vector3(-1, -0.25f, 0));
    EXPECT_EQ(renderer("Second")->GetSprite(), assets.FindSprite("ChipGenerationTest.StripedIcon"));
    EXPECT_EQ(icons->Find("Second")->LocalPosition(), Platform::Vector3(1, -0.25f, 0));
    // This renderer starts switched off in the template and has to stay so, as there are only two
    // icons.
    EXPECT_FALSE(icons->Find("Third")->ActiveSelf());

    // A single icon sits in the middle; the renderers it does not need are switched off.
    auto single = board.Extended(2, 0, {{"Bomb", 1}}, "Shown");
    auto singleIcons = single->BodyObject()->Find("Icons");
    EXPECT_EQ(singleIcons->Find("First")->LocalPosition(), Platform::Vector3(0, -0.25f, 0));
    EXPECT_TRUE(singleIcons->Find("First")->ActiveSelf());
    // Second is active in the template, so here the generator itself must have switched it off.
    EXPECT_FALSE(singleIcons->Find("Second")->ActiveSelf());
    EXPECT_FALSE(singleIcons->Find("Third")->ActiveSelf());
}

TEST_F(ChipGeneration, CasesAndChargesAreStoredAsListsOfDesignRecords) {
    ECGCasesVariable cases;
    auto item = std::make_shared<ExtendedChipGenerator::ECGCase>();
    item->info = Design("Striped");
    item->weight = 2.5f;
    cases.value->push_back(item);
    // The whole text is compared, so the order of the keys and the indentation count as well. The
    // case's enabled flag is not written: it is a state of play and no part of the design.
    EXPECT_EQ(Serializator::ToTextData(cases), " {\n\t\"type\":\"KMatchThree.Core.ECGCasesVariable\",\n"
                                               "\t\"ECGCases\":{\n\t\t{\n"
                                               "\t\t\t\"type\":\"KMatchThree.Core.ExtendedChipGenerator+ECGCase\",\n"
                                               "\t\t\t\"info\":{\n\t\t\t\t\"type\":\"KMatchThree.Core.ContentInfo\",\n"
                                               "\t\t\t\t\"ID\":\"Striped\"\n\t\t\t},\n"
                                               "\t\t\t\"weight\":\"2.5\"\n\t\t}\n\t}\n}");

    // Reading empties the very list a generator may hold, finds cases by their short name and
    // skips what it cannot read.
    PindlewoodTests::LogCapture log;
    // Keeps hold of the list from before the read. A generator that shares it sees the new cases
    // only if the read refills this same list.
    auto held = cases.value;
    Serializator::FromTextData(cases, R"( {"type":"KMatchThree.Core.ECGCasesVariable","ECGCases":{
		{"type":"ECGCase","info":{"type":"ContentInfo","ID":"Bomb"}},
		{"type":"NoSuchCase","weight":"4"},
		{"type":"ECGCase","weight":"0.5"}
	}})");
    EXPECT_EQ(cases.value, held);
    // Two cases remain out of three. The Striped case from above is gone as well, so a read
    // replaces the content and does not add to it.
    ASSERT_EQ(held->size(), 2u);
    EXPECT_EQ(IdOf((*held)[0]->info), "Bomb");
    // The text gives this case no weight and no enabled flag, so it gets the defaults of 1 and
    // true.
    EXPECT_FLOAT_EQ((*held)[0]->weight, 1);
    EXPECT_TRUE((*held)[0]->enabled);
    EXPECT_EQ((*held)[1]->info, nullptr);
    EXPECT_FLOAT_EQ((*held)[1]->weight, 0.5f);

    ChipGeneratorChargeVariable charge;
    charge.chips->push_back(Design("Bomb"));
    charge.chips->push_back(ColouredDesign("Plain", KMatchThree::Core::ItemColorInfo::ByID(2)));
    const std::string text = Serializator::ToTextData(charge);
    // Bomb has no colour set and is written without an info entry, while the coloured Plain
    // carries one.
    EXPECT_EQ(text, " {\n\t\"type\":\"KMatchThree.Core.ChipGeneratorChargeVariable\",\n\t\"chipsCharge\":{\n"
                    "\t\t{\n\t\t\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\t\t\"ID\":\"Bomb\"\n\t\t},\n"
                    "\t\t{\n\t\t\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\t\t\"ID\":\"Plain\",\n"
                    "\t\t\t\"info\":{\n\t\t\t\t\"type\":\"KMatchThree.Core.ItemColorInfo\",\n"
                    "\t\t\t\t\"t\":\"1\",\n\t\t\t\t\"ID\":\"2\"\n\t\t\t}\n\t\t}\n\t}\n}");
    auto back = Serializator::FromTextData<ChipGeneratorChargeVariable>(text);
    ASSERT_EQ(back->chips->size(), 2u);
    EXPECT_EQ(IdOf(back->chips->back()), "Plain");
    // The colour survives the round trip as the design colour 2. It is turned into a level colour
    // only when a chip is generated.
    EXPECT_EQ(back->chips->back()->GetVariable<ColoredVariable>()->info, KMatchThree::Core::ItemColorInfo::ByID(2));
    // A design holds a charge's variable under its own keys.
    auto design = Serializator::FromTextData<ContentInfo>(
        R"( {"type":"ContentInfo","ID":"Charge","chipsCharge":{{"type":"ContentInfo","ID":"Striped"}}})");
    ASSERT_NE(design->GetVariable<ChipGeneratorChargeVariable>(), nullptr);
    EXPECT_EQ(IdOf(design->GetVariable<ChipGeneratorChargeVariable>()->chips->front()), "Striped");
}

} // namespace
