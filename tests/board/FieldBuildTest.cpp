/*
 * Builds match-three fields from a small level record and a text storage of prototypes, then
 * checks what gets registered, in which order and with which random seeds. RegisterOnce makes the
 * fixture's gameplay class known, SetUp loads the storage, FixtureLevel assembles the record, and
 * BuiltField joins script, space and field so that a test can run the build at once or step
 * through it. The order counts: the class must be registered before the storage is loaded, and the
 * storage loaded before a design is looked up in it. The later tests start from a ready board and
 * cover highlighting, feedback text, content that dies while joining, and the gameplay record's
 * text form.
 */
#include "board/ChipGeneratorController.h"
#include "board/ChipLimiter.h"
#include "board/ChipPhysic.h"
#include "board/ContentInfo.h"
#include "board/DefaultChipGenerator.h"
#include "board/Effect.h"
#include "board/Field.h"
#include "board/ItemColorPalette.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "board/SimpleChip.h"
#include "board/Slot.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/MatchThreeColorBake.h"
#include "level/PuzzleSpace.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "serialization/Serializator.h"
#include "tests/board/SlotFixtures.h"
#include "tests/platform/ClipFixtures.h"
#include "tests/platform/LogCapture.h"
#include "utility/IClock.h"
#include "utility/KRandom.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The field's build from a level record, on a fixture catalogue of prototypes.
namespace {

using KMatchThree::Field;
using namespace KMatchThree::Core;
using Platform::GridPoint;

// A rule set whose gameplay bakes the swap way.
class BakingGameplay : public LevelGameplay {
public:
    // The bake is what turns the chips' open colours into known ones, so the build tests can
    // expect a known colour on every chip.
    std::unique_ptr<ColorBake> GetColorBake() const override { return std::make_unique<MatchThreeColorBake>(); }
};

void RegisterOnce() {
    // The catalogue serves the whole process while SetUp runs before each test, so this guard
    // keeps the module and the type from being added again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.FieldBuild", {"Pindlewood"});
    // The name has to match the "type" of the "Rules" entry in Storage, because that is how the
    // record finds this class.
    catalog.Register<BakingGameplay, LevelGameplay>(module, "FieldBuildTests.BakingGameplay");
}

// The IDs are the links to the rest of the fixture: "Rules" and "Straight" are named by the
// level's gamePlay and physic, the others are fetched through Design or by a test. The default
// palette has four colours and "Dark" has three, so either covers the three colours the fixture's
// settings ask for.
const char* const Storage = R"( {
	{"type":"KMatchThree.Core.ItemColorPalette","ID":"DefaultPalette","storageElementFlags":"2",
	 "color":{"255.0.0.255","0.255.0.255","0.0.255.255","255.255.0.255"}},
	{"type":"KMatchThree.Core.ItemColorPalette","ID":"Dark","color":{"10.0.0.255","0.10.0.255","0.0.10.255"}},
	{"type":"FieldBuildTests.BakingGameplay","ID":"Rules","slotHighlighter":"FieldBuildTests.NoSuchEffect"},
	{"type":"KMatchThree.Core.StraightChipPhysic","ID":"Straight"},
	{"type":"KMatchThree.Core.SimpleChip","ID":"SimpleChip","storageElementFlags":"2"},
	{"type":"KMatchThree.Core.DefaultChipGenerator","ID":"DefaultChipGenerator"},
	{"type":"KMatchThree.Core.ChipLimiter","ID":"Limiter"}
})";

// Wraps the stored prototype with this ID in a new content info. The lookup happens here and not
// during the build, so the storage must already be loaded when a level is put together.
std::shared_ptr<ContentInfo> Design(const std::string& id) {
    return std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>(id));
}

// A 3 x 3 level: a chip of a colour still to choose in every slot, a generator over each top
// slot, and the chip limiter as its one extension. Slot (2, 0) is outside the default layer.
std::shared_ptr<Level> FixtureLevel(std::int64_t seed) {
    auto level = std::make_shared<Level>();
    level->size = GridPoint(3, 3);
    level->gamePlay = "Rules";
    level->physic = "Straight";
    // A seed other than 0 is used as it stands. With 0 the field draws one itself and writes it
    // into the level it was given.
    level->randomSeed = seed;
    // Rows run from y = 0 upwards with x as the inner loop, so a slot sits at index y * 3 + x.
    // Tests rely on this: slots[0] is (0, 0) and slots[2] is (2, 0).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            auto slot = std::make_shared<SlotInfo>(GridPoint(x, y));
            slot->AddContent(Design("SimpleChip"));
            // y grows upwards, so y == 2 is the top row. The generator is added after the chip,
            // and the field registers a slot's contents in that same order.
            if (y == 2)
                slot->AddContent(Design("DefaultChipGenerator"));
            level->slots.push_back(slot);
        }
    auto layer = std::make_shared<SlotLayer>();
    layer->ID = "Main";
    layer->isDefault = true;
    std::vector<std::shared_ptr<SlotInfo>> selection;
    // Leaves out one slot of nine, so a build from this layer makes 8 slots while the record still
    // describes all 9.
    for (auto& slot : level->slots)
        if (slot->coordinate != GridPoint(2, 0))
            selection.push_back(slot);
    layer->SetSelection(selection);
    auto other = std::make_shared<AllSlotsLayer>();
    other->ID = "All";
    // The default layer comes second, so it has to be found by its flag and not by its place.
    // Cutting the list to one entry leaves only the layer that is not the default, which one of
    // the failure cases uses.
    level->layers = {other, layer};
    level->extensions.push_back(Design("Limiter"));
    return level;
}

// Holds one field with its space and script. Constructing it creates the field and adds it to the
// space but does not build the board, so a test can still damage the setup or step through the
// build itself.
struct BuiltField {
    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<LevelScriptOrdered> script = std::make_shared<LevelScriptOrdered>();
    std::shared_ptr<Field> field;

    explicit BuiltField(std::shared_ptr<Level> level, std::shared_ptr<LevelColorSettings> settings = nullptr) {
        // The engine time is shared by the whole process, so it is reset before each field to keep
        // earlier tests from shifting its start.
        Platform::EngineTime::Current().Reset();
        script->ID = "Fixture";
        if (!settings) {
            auto fixed = std::make_shared<FixedSizeColorSettings>();
            // Three colours mean the baked chips may only have the colour IDs 0, 1 and 2.
            fixed->count = 3;
            settings = fixed;
        }
        script->colorSettings = std::move(settings);
        // The build finds its script through this argument of the space. Taking it out again
        // before the build makes the build stop with a report.
        space->Context()->SetArgument<LevelScriptBase>(script);
        field = Field::Create(std::move(level), space);
        space->Add(field);
    }
    // The space is destroyed while script and field are still held. The members are released only
    // after this body has run, in reverse order of their declaration.
    ~BuiltField() { space->Destroy(); }

    // Runs the build routine to its end in one call, with no space frames in between.
    void Build() { field->BuildStage().RunToEnd(); }
    const std::vector<std::shared_ptr<Platform::SpaceEntity>>& Members() const {
        return field->GetContext()->Members();
    }
    // Gives null both when the field has no slot map and when the map has no slot at that
    // coordinate, so tests can ask without checking first.
    std::shared_ptr<Slot> At(int x, int y) const { return field->slots ? field->slots->Get(GridPoint(x, y)) : nullptr; }
};

class FieldBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first because the storage text names the fixture's own gameplay
        // class.
        RegisterOnce();
        LevelContent::storage().LoadText(Storage);
    }
    // The storage is shared too, so the fixture's entries must not stay in it for tests that run
    // later.
    void TearDown() override { LevelContent::storage().Reload(); }
};

// What a member of the field context is, for comparing registration orders.
std::string KindOf(const Platform::SpaceEntity& member) {
    // typeid on a reference to a polymorphic object gives its dynamic type, so the name is that of
    // the concrete class. Types the catalogue does not know become "?".
    const auto* type = Kovrel::Utilities::TypeCatalog::Application().Find(typeid(member));
    std::string kind = type ? type->Name() : "?";
    if (auto* slot = dynamic_cast<const Slot*>(&member))
        kind += slot->coordinate.ToString();
    return kind;
}

TEST_F(FieldBuild, RegistersInItsOrderAndEveryRegistrationDrawsOnceFromTheFieldsGenerator) {
    BuiltField built(FixtureLevel(4711));
    built.Build();
    auto& members = built.Members();
    std::vector<std::string> kinds;
    for (auto& member : members)
        kinds.push_back(KindOf(*member));
    // These five belong to the field as a whole and come before any slot. The controller is not
    // named in the level record; the build adds it by itself.
    std::vector<std::string> expected{"ItemColorPalette", "BakingGameplay", "Slots", "StraightChipPhysic",
                                      "ChipGeneratorController"};
    // All slots are registered before the first chip, since creating slots and filling them are
    // two separate passes. The coordinates follow the record's order with (2, 0) left out.
    for (auto coordinate : {"(0, 0)", "(1, 0)", "(0, 1)", "(1, 1)", "(2, 1)", "(0, 2)", "(1, 2)", "(2, 2)"})
        expected.push_back(std::string("Slot") + coordinate);
    // Each slot's chip, then its generator in the top row.
    for (auto row : {std::vector<std::string>{"SimpleChip", "SimpleChip"},
                     std::vector<std::string>{"SimpleChip", "SimpleChip", "SimpleChip"},
                     std::vector<std::string>{"SimpleChip", "DefaultChipGenerator", "SimpleChip",
                                              "DefaultChipGenerator", "SimpleChip", "DefaultChipGenerator"}})
        expected.insert(expected.end(), row.begin(), row.end());
    // Extensions come last. That makes 5 + 8 slots + 8 chips + 3 generators + 1 limiter = 25
    // members.
    expected.push_back("ChipLimiter");
    EXPECT_EQ(kinds, expected);

    // The field's generator is KRandom(seed); every registration takes its next unkeyed draw,
    // except that the gameplay then keys its own "Gameplay" and a generator keys its slot's.
    Kovrel::KRandom reference(4711);
    for (std::size_t i = 0; i < members.size(); ++i) {
        // A draw is taken for the gameplay and the generators too, although their final seeds are
        // checked against other values. Skipping it there would shift the expected seed of every
        // later member.
        const std::int64_t draw = reference.Next();
        auto& member = *members[i];
        // The keyed seeds are compared with a fresh KRandom(4711), so they must depend on the seed
        // and the key alone and not on how many unkeyed draws came before.
        if (dynamic_cast<LevelGameplay*>(&member))
            EXPECT_EQ(member.Random().SeedValue(), Kovrel::KRandom(4711).Next("Gameplay"));
        else if (auto* generator = dynamic_cast<ChipGenerator*>(&member))
            EXPECT_EQ(member.Random().SeedValue(),
                      Kovrel::KRandom(4711).Next("Generator_" + generator->slotModule->Center().ToString()));
        else
            EXPECT_EQ(member.Random().SeedValue(), draw) << i << " " << kinds[i];
    }

    // The slot outside the default layer has neither slot nor content; the board is baked, the
    // root active and the touches' reference.
    EXPECT_EQ(built.At(2, 0), nullptr);
    EXPECT_EQ(built.field->slots->all.Count(), 8u);
    // Neighbours are held as weak references, hence the lock. The slot above (1, 1) is (1, 2),
    // again because y grows upwards.
    EXPECT_EQ(built.At(1, 1)->nearSlot.Find(Platform::SideFlags::Top)->lock(), built.At(1, 2));
    EXPECT_TRUE(built.field->root->ActiveSelf());
    EXPECT_EQ(built.space->Touches().Reference(), built.field->root);
    // The bake coloured every chip from the level's colours before it was made.
    for (auto& [coordinate, slot] : built.field->slots->all) {
        auto chip = slot->GetContent<SimpleChip>();
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->colorInfo().type, ItemColor::Known) << coordinate.ToString();
        EXPECT_LT(chip->colorInfo().ID, 3);
        EXPECT_EQ(chip->Position(), slot->Position());
    }
    // Everything the board calls back is in place.
    auto& context = *built.field->GetContext();
    EXPECT_EQ(context.GetArgument<LevelScriptBase>(), built.script);
    EXPECT_EQ(context.GetArgument<Slots>(), built.field->slots);
    EXPECT_EQ(context.GetArgument<PuzzleSpace>(), built.space);
    ASSERT_EQ(built.field->gameplay->slots, built.field->slots);
    // The controller has collected one generator for each top slot, and the level's single
    // extension as its limiter.
    EXPECT_EQ(context.GetMember<ChipGeneratorController>()->generators.size(), 3u);
    EXPECT_EQ(context.GetMember<ChipGeneratorController>()->limiters.size(), 1u);
}

TEST_F(FieldBuild, TheSameSeedBuildsTheSameBoardWhereverTheBuildYields) {
    // Writes each member as kind, seed and, for chips, colour, so one comparison of the two lists
    // covers registration order, random state and bake result together.
    auto snapshot = [](BuiltField& built) {
        std::vector<std::string> seen;
        for (auto& member : built.Members()) {
            std::string entry = KindOf(*member) + ":" + std::to_string(member->Random().SeedValue());
            if (auto* chip = dynamic_cast<SimpleChip*>(member.get()))
                entry += ":" + chip->colorInfo().ToString();
            seen.push_back(entry);
        }
        return seen;
    };
    BuiltField atOnce(FixtureLevel(99));
    atOnce.Build();

    // A clock that moves 30 ms at every reading opens the gate at every question: the build
    // yields after every slot, filled slot and extension, and frames run in between.
    class Rushing final : public Kovrel::IClock {
    public:
        // Now is const in the interface, so the running time has to be mutable for a reading to
        // move it on.
        double Now() const override { return now += 0.03; }
        mutable double now = 0;
    } rushing;
    // Installed only after the first board is complete, so it is in force for the sliced build
    // alone. It is declared after the clock and therefore goes away before it.
    Kovrel::MonotonicClockOverride override(rushing);
    BuiltField sliced(FixtureLevel(99));
    auto build = sliced.field->BuildStage();
    int frames = 0;
    // Step answers true while the routine has more to do, so the last call, which finishes the
    // build, is not counted as a frame.
    while (build.Step()) {
        ++frames;
        sliced.space->Step(1.0f / 60);
        // The root stays inactive for the whole build, so a half-built board is neither shown nor
        // played on.
        EXPECT_FALSE(sliced.field->root->ActiveSelf());
    }
    // 8 slots, 8 filled slots, 1 extension.
    EXPECT_EQ(frames, 17);
    // The lists can only match if the frames run between the slices take no draws from the field's
    // generator.
    EXPECT_EQ(snapshot(sliced), snapshot(atOnce));
}

TEST_F(FieldBuild, ASeedOfZeroIsDrawnForEachBuildAndKeptInTheFieldsOwnRecord) {
    auto stored = FixtureLevel(0);
    // Puts the shared generator into a known state, so that the first seed drawn from it can be
    // worked out below.
    Kovrel::KRandom::main()->SetLast(12345);
    // Each field gets its own copy because the drawn seed is written into the level it receives.
    // The stored record has to keep its 0, or every later field would repeat the first one's
    // board.
    auto first = std::make_shared<Level>(*stored);
    // No build is run here: the seed is already settled once the field has been created and added.
    BuiltField a(first);
    auto second = std::make_shared<Level>(*stored);
    BuiltField b(second);
    EXPECT_EQ(stored->randomSeed, 0);
    EXPECT_NE(first->randomSeed, 0);
    EXPECT_NE(second->randomSeed, 0);
    EXPECT_NE(first->randomSeed, second->randomSeed);
    // Repeats the first draw from the state set above. For the second seed it is enough that it
    // differs.
    EXPECT_EQ(first->randomSeed, Kovrel::KRandom(12345, 12345).Next());
}

TEST_F(FieldBuild, TheFieldWorksOnItsOwnCopyOfThePaletteTheSettingsName) {
    auto prototype = LevelContent::GetItem<ItemColorPalette>("Dark");
    // Two fields are built and destroyed in turn with the same prototype. Had the first registered
    // the prototype itself, its end would have touched the object the second one needs.
    for (int build = 0; build < 2; ++build) {
        auto settings = std::make_shared<FixedSizeColorSettings>();
        settings->count = 3;
        settings->colorPalette = prototype;
        BuiltField built(FixtureLevel(5), settings);
        built.Build();
        auto palette = built.field->GetContext()->GetMember<ItemColorPalette>();
        ASSERT_NE(palette, nullptr);
        EXPECT_NE(palette, prototype);
        EXPECT_EQ(palette->colors, prototype->colors);
        // One object, shared by the settings, the gameplay and the field.
        EXPECT_EQ(built.field->GetContext()->GetArgument<LevelColorSettings>()->colorPalette, palette);
        EXPECT_EQ(built.field->gameplay->colorPalette, palette);
        // The script's own settings still name the storage's palette.
        EXPECT_EQ(built.script->colorSettings->colorPalette, prototype);
    }
    // Both fields are gone; the storage's palette lives on, registered with none of them.
    EXPECT_TRUE(prototype->IsAlive());
    EXPECT_EQ(prototype->Context(), nullptr);
    EXPECT_EQ(LevelContent::GetItem<ItemColorPalette>("Dark"), prototype);
}

TEST_F(FieldBuild, ALevelThatCannotBeBuiltIsReportedOnceAndGetsNoSlot) {
    // breakIt spoils a single precondition after the field exists and before it is built; mention
    // is a piece of text the report must contain.
    struct Case {
        const char* name;
        std::function<void(BuiltField&, Level&)> breakIt;
        const char* mention;
    };
    // "Straight" and "Rules" do exist in the storage, but as other kinds of content, so a lookup
    // has to check the type as well as the ID.
    const std::vector<Case> cases{
        {"no level script", [](BuiltField& built, Level&) { built.space->Context()->RemoveArgument<LevelScriptBase>(); },
         "no level script"},
        {"no colour settings", [](BuiltField& built, Level&) { built.script->colorSettings = nullptr; },
         "no colour settings"},
        {"no palette at all",
         [](BuiltField&, Level&) {
             // Loading replaces the earlier entries, so no palette is left, and the colour
             // settings name none of their own. The level's contents are unaffected because their
             // prototypes were fetched earlier.
             LevelContent::storage().LoadText(R"( {{"type":"FieldBuildTests.BakingGameplay","ID":"Rules"},
                 {"type":"KMatchThree.Core.StraightChipPhysic","ID":"Straight"}})");
         },
         "no colour palette"},
        {"no gameplay of that ID", [](BuiltField&, Level& level) { level.gamePlay = "Missing"; }, "no gameplay 'Missing'"},
        {"a gameplay ID that names no gameplay", [](BuiltField&, Level& level) { level.gamePlay = "Straight"; },
         "no gameplay 'Straight'"},
        {"a physic ID that names no physic", [](BuiltField&, Level& level) { level.physic = "Rules"; },
         "no chip physic 'Rules'"},
        {"no default layer", [](BuiltField&, Level& level) { level.layers.resize(1); }, "no default slot layer"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded again for each case because the palette case replaces the storage.
        LevelContent::storage().LoadText(Storage);
        auto level = FixtureLevel(3);
        BuiltField built(level);
        c.breakIt(built, *level);
        // Capturing starts after the setup has been broken, so the count covers the build's own
        // messages only.
        PindlewoodTests::LogCapture log;
        built.Build();
        // Has to be an ASSERT, since the checks below read the first text and would have none if
        // nothing was logged.
        ASSERT_EQ(log.Count(), 1u) << (log.Texts().empty() ? "" : log.Texts().front());
        EXPECT_TRUE(log.Mentions(c.mention)) << log.Texts().front();
        // The report names the level by its script's ID, and falls back to "(unnamed)" when it is
        // the script that is absent.
        EXPECT_TRUE(log.Mentions(std::string(c.name) == "no level script" ? "(unnamed)" : "'Fixture'"))
            << log.Texts().front();
        EXPECT_TRUE(built.field->GetContext()->GetMembers<Slot>().empty());
        // Holds even where the gameplay itself is valid, as in the physic and layer cases: a
        // failed build leaves no gameplay registered.
        EXPECT_EQ(built.field->GetContext()->GetMember<LevelGameplay>(), nullptr);
        // Without a gameplay the field's start does nothing.
        built.field->Start();
    }
}

TEST_F(FieldBuild, AnExtensionWithoutAPrototypeIsReportedAndLeftOut) {
    auto level = FixtureLevel(8);
    // The empty entry goes in front of the limiter, so finding the limiter afterwards shows that
    // the build went on past it.
    level->extensions.insert(level->extensions.begin(), std::make_shared<ContentInfo>());
    BuiltField built(level);
    PindlewoodTests::LogCapture log;
    built.Build();
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Mentions("no prototype"));
    EXPECT_NE(built.field->GetContext()->GetMember<ChipLimiter>(), nullptr);
    EXPECT_EQ(built.field->slots->all.Count(), 8u);
}

TEST_F(FieldBuild, SlotsAreCreatedAndFilledFromDescriptions) {
    BuiltField built(FixtureLevel(6));
    built.Build();
    // A later layer switch adds the slot outside the default layer.
    auto& description = *built.field->level->slots[2];
    ASSERT_EQ(description.coordinate, GridPoint(2, 0));
    auto slot = built.field->CreateAndFillSlot(description);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(built.At(2, 0), slot);
    EXPECT_EQ(slot->Position(), Slot::CellCenter(GridPoint(2, 0)));
    EXPECT_EQ(slot->field(), built.field);
    EXPECT_NE(slot->GetContent<SimpleChip>(), nullptr);
    // A second slot at a coordinate is refused and logged; designs without a slot content
    // prototype are skipped.
    PindlewoodTests::LogCapture log;
    EXPECT_EQ(built.field->CreateSlot(description), nullptr);
    EXPECT_TRUE(log.Mentions("(2, 0)"));
    SlotInfo odd(GridPoint(2, 0));
    // The limiter is a valid prototype but not slot content, so filling must pass over it and the
    // number of members stays the same.
    odd.AddContent(Design("Limiter"));
    auto before = built.Members().size();
    built.field->FillSlot(slot, odd);
    EXPECT_EQ(built.Members().size(), before);
}

TEST_F(FieldBuild, IsInteractableFollowsTheInteractionLayer) {
    BuiltField built(FixtureLevel(6));
    built.Build();
    // With no interaction layer set, every slot counts as interactable.
    for (auto& [coordinate, slot] : built.field->slots->all)
        EXPECT_TRUE(built.field->IsInteractable(*slot));
    auto only = std::make_shared<SlotLayer>();
    only->SetSelection({built.field->level->slots[0]});
    built.field->interactionLayer = only;
    EXPECT_TRUE(built.field->IsInteractable(*built.At(0, 0)));
    EXPECT_FALSE(built.field->IsInteractable(*built.At(1, 0)));
}

} // namespace


namespace {

using SlotTests::Board;

TEST(FieldHighlight, EmitsTheGameplaysEffectAtTheCentreWithTheGroupAndItsColour) {
    Board board({"..."});
    auto group = std::vector<std::shared_ptr<Slot>>{board.At(0, 0), board.At(1, 0)};
    // Asks the context anew at each call, because the list changes with every highlight.
    auto effects = [&board] { return board.field->GetContext()->GetMembers<Kovrel::Effects::Effect>(); };
    // No highlight named: nothing.
    board.field->Highlight(group, board.At(1, 0));
    EXPECT_TRUE(effects().empty());

    board.gameplay->slotHighlighter = SlotTests::EffectBody;
    board.field->Highlight(group, board.At(1, 0), ItemColorInfo::ByID(2));
    ASSERT_EQ(effects().size(), 1u);
    auto effect = effects().front();
    EXPECT_EQ(effect->Position(), board.At(1, 0)->Position());
    auto callback = effect->GetCallback<Kovrel::Effects::SlotHighlightCallback>();
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->slots, group);
    EXPECT_EQ(callback->center, board.At(1, 0));
    EXPECT_EQ(callback->colorInfo, ItemColorInfo::ByID(2));
    board.field->Highlight(group, board.At(0, 0));
    // Members are kept in the order they joined, so the newest effect is the last. Without a
    // colour argument the callback carries None.
    EXPECT_EQ(effects().back()->GetCallback<Kovrel::Effects::SlotHighlightCallback>()->colorInfo,
              ItemColorInfo::None);

    // Effects off: nothing.
    board.field->SetSimulation(std::make_shared<FastForwardSimulation>());
    board.field->Highlight(group, board.At(1, 0));
    // The two effects from before are still there because no frame has run to end them.
    EXPECT_EQ(effects().size(), 2u);
}

TEST(FieldFeedback, ShowsTheTextAndWaitsForTheLabelsClipOrOneSecond) {
    Board board({"."});
    // Returns how many frames a routine needs. Start runs it up to its first wait, so one that has
    // nothing to wait for is finished after 0 frames.
    auto run = [&board](Kovrel::Routine routine) {
        auto handle = board.field->Scheduler().Start(std::move(routine));
        int frames = 0;
        // The limit of 100 turns a routine that does not end into a failed comparison instead of a
        // hanging test.
        while (board.field->Scheduler().IsRunning(handle) && frames < 100) {
            board.Frame();
            ++frames;
        }
        return frames;
    };
    // Without a label it ends at once.
    EXPECT_EQ(run(board.field->Feedback("Shuffled!")), 0);

    auto object = Platform::SceneObject::Create("FeedbackLabel");
    object->SetTag("Feedback");
    auto label = object->AddComponent<Platform::TextLabel>();
    // One second of the space clock at 1/16 s per frame.
    EXPECT_EQ(run(board.field->Feedback("Shuffled!")), 16);
    EXPECT_EQ(label->Text(), "Shuffled!");

    // With a clip player, as long as its "Show" clip plays (0.5 s; clips advance after the field's
    // step, so the wait sees the end a frame later).
    auto library = std::make_shared<Platform::ClipLibrary>();
    library->clips.push_back(PindlewoodTests::MoveClip("Show", 0.5f));
    object->AddComponent(library);
    object->AddComponent(std::make_shared<Platform::ClipPlayer>());
    // 0.5 s at 1/16 s per frame is 8 frames, and the ninth is the one in which the wait notices
    // the end.
    EXPECT_EQ(run(board.field->Feedback("No moves")), 9);
    EXPECT_EQ(label->Text(), "No moves");
    // The label is no part of the board and would otherwise outlive it, to be found by a later
    // test's feedback.
    object->Destroy();
}

// A content that dies as it joins, as an effect whose logic ends at once does.
class ShortLived : public LevelContent {
public:
    // The base class joins first and only then the content dies, so its death falls in the middle
    // of being added.
    void OnAddToSpace(Platform::PlaySpace& space) override {
        LevelContent::OnAddToSpace(space);
        Kill();
    }
    void OnEnable() override {
        // Records that the hook ran at all, which must not happen for content that is already
        // dead.
        enabled = true;
        LevelContent::OnEnable();
    }
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override {
        return Kovrel::Utilities::TypeOf<LevelContent>();
    }
    bool enabled = false;
};

TEST(FieldRegistry, AContentThatDiesWhileItJoinsIsNotAnnouncedEnabledOrPlaced) {
    Board board({"."});
    int announced = 0;
    // Listens before the content is added, so an announcement made during the joining itself would
    // be counted.
    board.space->onItemAdded.Add([&announced](const std::shared_ptr<Platform::SpaceEntity>&) { ++announced; });
    auto content = std::make_shared<ShortLived>();
    content->SetBodyName(SlotTests::EffectBody);
    board.field->AddContent(content);
    EXPECT_FALSE(content->IsAlive());
    EXPECT_FALSE(content->enabled);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(board.field->GetContext()->Contains(*content));
    // A body need not exist at this point; if it does, it must not have been placed under the
    // field's root.
    if (auto body = content->BodyObject()) {
        EXPECT_NE(body->Parent(), board.field->root);
    }
}

} // namespace

namespace {

TEST(GameplayRecord, StoresItsKeysAfterTheContentKeysAndKeepsDefaultsForMissingOnes) {
    LevelGameplay gameplay;
    gameplay.SetID(std::string("Rules"));
    gameplay.hintDelay = 4.5f;
    gameplay.nullSlotBlockingType = Block::BlockingType::Hole;
    gameplay.slotRenderer = "Board";
    gameplay.scoreEffect = "Score";
    gameplay.slotHighlighter = "Glow";
    gameplay.shuffleText = Platform::LocalizedString::Localized("Field/shuffle");
    gameplay.shuffleFailReason = Platform::LocalizedString::Plain("No moves");
    // Compares the exact text, so key order, tabs and number format are all part of the check. The
    // ID is written twice, once right after the type and once among the content's keys, and the
    // enum is stored as its number.
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(gameplay),
              " {\n\t\"type\":\"KMatchThree.Core.LevelGameplay\",\n\t\"ID\":\"Rules\",\n"
              "\t\"storageElementFlags\":\"0\",\n\t\"ID\":\"Rules\",\n\t\"hintDelay\":\"4.5\",\n"
              "\t\"nullSlotBlockingType\":\"1\",\n\t\"slotRenderer\":\"Board\",\n\t\"scoreEffect\":\"Score\",\n"
              "\t\"slotHighlighter\":\"Glow\",\n"
              "\t\"shuffleText\":{\n\t\t\"type\":\"Platform.LocalizedString\",\n\t\t\"localized\":\"1\",\n"
              "\t\t\"localizationKey\":\"Field/shuffle\",\n\t\t\"text\":\"\"\n\t},\n"
              "\t\"shuffleFailReason\":{\n\t\t\"type\":\"Platform.LocalizedString\",\n\t\t\"localized\":\"0\",\n"
              "\t\t\"localizationKey\":\"\",\n\t\t\"text\":\"No moves\"\n\t}\n}");
    // Only the localized string contributes a key; plain text such as "No moves" has none to look
    // up.
    EXPECT_EQ(gameplay.GetLocalizationKeys(), std::vector<std::string>{"Field/shuffle"});
    // This record leaves out most keys, and its nested string leaves out "localized" and still has
    // to read as plain text.
    auto read = Kovrel::Serialization::Serializator::FromTextData<LevelGameplay>(
        R"( {"type":"KMatchThree.Core.LevelGameplay","ID":"Rules","slotRenderer":"Board",)"
        R"("shuffleFailReason":{"type":"Platform.LocalizedString","text":"Stuck"}})");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->shuffleFailReason.GetText(), "Stuck");
    EXPECT_TRUE(read->shuffleText.IsEmpty());
    EXPECT_EQ(read->slotRenderer, "Board");
    // The value is the class default of 10 and not the 4.5 set above, since reading starts from a
    // new object.
    EXPECT_FLOAT_EQ(read->hintDelay, 10);
    EXPECT_EQ(read->nullSlotBlockingType, Block::BlockingType::Obstacle);
    EXPECT_EQ(read->scoreEffect, "");
}

} // namespace
