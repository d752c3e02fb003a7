/*
 * Checks how level scripts, the level records inside them and the catalogue of previews are read
 * from text, written back and used at run time. Most comparisons work on both sides: the fields
 * after reading, and the exact text after writing, so a changed key order or default shows up as a
 * text difference. A script is loaded either completely, with nodes and connections, or as a
 * preview that holds the header; LoadCompletely turns the second form into the first. Some tests
 * also go through shared state such as the main save container, the text root and the list of
 * worlds, and set it before they read from it.
 */
#include "board/ContentInfo.h"
#include "board/ItemColorPalette.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelScriptOrderedPreviews.h"
#include "board/LevelStars.h"
#include "board/LevelWorld.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "level/BoosterSetVariable.h"
#include "level/BuildLevelNode.h"
#include "level/CollectionSizeVariable.h"
#include "meta/InitialPoint.h"
#include "meta/LevelProgressModule.h"
#include "meta/PlayerData.h"
#include "platform/SaveContainer.h"
#include "platform/LabelTemplate.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "tests/board/BoardCatalogue.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace KMatchThree::Core;
using BoardDesignTests::BoardCatalogueTest;
using BoardDesignTests::TestLaunchNode;
using Kovrel::Serialization::Serializator;
using PindlewoodTests::LogCapture;
using Platform::CatalogText;
using Platform::GridPoint;

// Adds short ways to get from a level id to its stored text, its script and the record inside it.
// The helpers are static and keep nothing between calls.
class LevelFileTest : public BoardCatalogueTest {
protected:
    // The id is only the middle of the file name: "Meadow_1" reads "level_Meadow_1.ks".
    static std::string LevelText(const std::string& id) {
        return FixtureText(CatalogText::LevelsFolder, "level_" + id + ".ks");
    }
    static std::string CatalogueText() {
        return FixtureText(CatalogText::LevelsFolder, LevelScriptOrderedPreviews::fileName);
    }
    // Passing false asks for the whole script. Tests that want a preview call Load themselves with
    // true.
    static std::shared_ptr<LevelScriptOrdered> LoadLevel(const std::string& id) {
        return LevelScriptBase::Load<LevelScriptOrdered>(LevelText(id), false);
    }
    // Returns the record of the first build node in node order and ignores later ones. Null has
    // two meanings: there is no build node, or the first one has no record. Callers therefore
    // assert on the result before they use it.
    static std::shared_ptr<Level> LevelOf(const LevelScriptBase& script) {
        for (auto& node : script.Nodes())
            if (auto build = std::dynamic_pointer_cast<BuildLevelNode>(node))
                return build->level;
        return nullptr;
    }
    // Keeps the order of Connections(), so comparing the result checks the order of the links as
    // well as their ends.
    static std::vector<std::string> Links(const LevelScriptBase& script) {
        std::vector<std::string> links;
        for (auto& connection : script.Connections())
            links.push_back(Platform::NodeGraph::LinkText(connection));
        return links;
    }
    // A layer does not stand alone: it works out its slots against the level passed in. The result
    // holds shared pointers, so comparing it with level->slots asks for the same objects, not for
    // equal contents.
    static std::vector<std::shared_ptr<SlotInfo>> SlotsOf(const std::shared_ptr<SlotLayerBase>& layer,
                                                          const Level& level) {
        return layer->GetSlots(level);
    }
};

TEST_F(LevelFileTest, SwapLevelReadsIntoItsRecordsAndWritesBackTheSameText) {
    LogCapture log;
    auto text = LevelText("Meadow_1");
    ASSERT_FALSE(text.empty());
    auto script = LoadLevel("Meadow_1");
    ASSERT_TRUE(script);
    // The streamed front() is evaluated only when the expectation fails, which means there is at
    // least one text, so it never reads from an empty list.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
    // Comparing the whole text catches any key that is lost, added or reordered, including those
    // the field checks below don't look at.
    EXPECT_EQ(Write(*script), text);

    EXPECT_EQ(script->order, 1);
    EXPECT_EQ(script->worldName, "Meadow");
    EXPECT_EQ(script->ID, "Meadow_1");
    EXPECT_EQ(script->name, "First Steps");
    EXPECT_EQ(script->stars.GetValue(2), 250);
    // GetValue takes a star number, GetCount takes a score. With the second threshold at 250, a
    // count of 2 for 399 points also says that the third threshold lies above 399.
    EXPECT_EQ(script->stars.GetCount(399), 2);
    auto settings = std::dynamic_pointer_cast<RandomColorSettings>(script->colorSettings);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->colorPalette, Prototype<ItemColorPalette>("Palette6"));
    EXPECT_EQ(script->chipBody, "SimpleChip");
    // ASSERT instead of EXPECT, because the next lines index the list and would read past its end
    // if it were empty.
    ASSERT_EQ(script->extensions.size(), 1u);
    EXPECT_EQ(*script->extensions[0]->GetVariable<BoosterSetVariable>()->IDs,
              (std::vector<std::string>{"Hammer", "Shuffle"}));
    EXPECT_EQ(script->extensions[0]->GetVariable<CollectionSizeVariable>()->count, 20);
    ASSERT_EQ(script->Nodes().size(), 2u);
    EXPECT_EQ(Links(*script), (std::vector<std::string>{"(0, 0)-(1, 0)"}));
    EXPECT_FALSE(script->IsPreview());

    auto level = LevelOf(*script);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->width(), 3);
    EXPECT_EQ(level->height(), 3);
    EXPECT_EQ(level->gamePlay, "SwapGameplay");
    EXPECT_EQ(level->physic, "Physic");
    EXPECT_EQ(level->randomSeed, 12345);
    ASSERT_EQ(level->slots.size(), 9u);
    EXPECT_EQ(level->slots[1]->GetCurrentColor(), ItemColorInfo::ByID(1));
    EXPECT_EQ(level->slots[0]->GetCurrentColor(), ItemColorInfo::Unknown);
    // Index 8 is the last of the 3 x 3 = 9 slots.
    EXPECT_TRUE(level->slots[8]->HasBaseContent<ChipGenerator>());
    ASSERT_EQ(level->layers.size(), 1u);
    EXPECT_TRUE(level->layers[0]->isDefault);
    // The default layer gives back the level's own slot objects, all nine and in the same order.
    EXPECT_EQ(SlotsOf(level->layers[0], *level), level->slots);
    ASSERT_EQ(level->extensions.size(), 1u);
    EXPECT_EQ(level->extensions[0]->GetVariable<CountVariable>()->value, 3);
}

TEST_F(LevelFileTest, LayeredLevelResolvesItsLayersAgainstItsSlots) {
    auto text = LevelText("Meadow_2");
    auto script = LoadLevel("Meadow_2");
    ASSERT_TRUE(script);
    EXPECT_EQ(Write(*script), text);
    EXPECT_EQ(script->ToString(), "2. Level Script Ordered");
    EXPECT_FALSE(script->chipBody);
    auto preset = std::dynamic_pointer_cast<PresetColorSettings>(script->colorSettings);
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->colorIDs, (std::vector<int>{5, 2, 4}));

    auto level = LevelOf(*script);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->size, GridPoint(3, 4));
    // A 3x4 field has 12 cells but only 11 slots are stored, so at least one cell has no slot.
    EXPECT_EQ(level->slots.size(), 11u);
    ASSERT_EQ(level->layers.size(), 3u);
    EXPECT_EQ(level->layers[0]->ID, "Whole");
    EXPECT_EQ(SlotsOf(level->layers[0], *level).size(), 11u);
    // The first default layer is the one the field starts with.
    std::shared_ptr<SlotLayerBase> first;
    for (auto& layer : level->layers)
        if (layer->isDefault) {
            first = layer;
            break;
        }
    ASSERT_TRUE(first);
    // "Whole" stands at index 0, so finding "Bottom" shows that the starting layer is chosen by
    // its flag and not by its position.
    EXPECT_EQ(first->ID, "Bottom");
    auto bottom = SlotsOf(first, *level);
    ASSERT_EQ(bottom.size(), 5u);
    EXPECT_EQ(bottom[0], level->slots[0]);
    // The 5 slots of "Bottom" and the 6 here add up to the 11 of "Whole".
    EXPECT_EQ(SlotsOf(level->layers[2], *level).size(), 6u);
    // Same column, both ends of the height of 4: row 3 belongs to this layer, row 0 does not.
    EXPECT_TRUE(level->layers[2]->Contains(*level, GridPoint(2, 3)));
    EXPECT_FALSE(level->layers[2]->Contains(*level, GridPoint(2, 0)));

    // The coloured, layered block stands before its chip and gives its own colour.
    auto blocked = level->slots[3];
    // A slot's index is its place in the list and can't be computed from its cell: (1, 1) in a
    // field 3 wide would give 1 + 1 * 3 = 4, yet the slot is at 3.
    EXPECT_EQ(blocked->coordinate, GridPoint(1, 1));
    EXPECT_EQ(blocked->GetCurrentContent()->ID(), "ColorBlock");
    EXPECT_EQ(blocked->GetCurrentColor(), ItemColorInfo::ByID(1));
    EXPECT_EQ(blocked->GetCurrentContent()->GetVariable<LayeredVariable>()->count, 2);
    EXPECT_EQ(level->slots[4]->GetCurrentColor(), ItemColorInfo::None);
    EXPECT_EQ(level->slots[0]->Content().size(), 3u);
}

TEST_F(LevelFileTest, CatalogueHoldsHeadersOnlyAndWritesThemBack) {
    auto text = CatalogueText();
    LevelScriptOrderedPreviews catalogue;
    Serializator::FromTextData(catalogue, text);
    ASSERT_EQ(catalogue.scripts.size(), 4u);
    for (auto& script : catalogue.scripts) {
        EXPECT_TRUE(script->IsPreview());
        EXPECT_TRUE(script->Nodes().empty());
        // Catalogue entries keep no raw text, unlike a preview made by Load. Completing one
        // therefore depends on its level file.
        EXPECT_FALSE(script->raw);
    }
    EXPECT_EQ(catalogue.scripts[0]->name, "Old Name");
    EXPECT_FALSE(catalogue.scripts[3]->colorSettings);
    EXPECT_EQ(Write(catalogue), text);
    // A script whose preloadMode stayed on after the catalogue was written would lose its body the
    // next time it is saved on its own.
    for (auto& script : catalogue.scripts)
        EXPECT_FALSE(script->preloadMode);

    // A complete script in the catalogue is written as its header.
    catalogue.scripts = {LoadLevel("Meadow_1")};
    auto written = Write(catalogue);
    // The quotes are part of each search text, so a longer key or a value that merely contains the
    // word doesn't count as a match.
    for (const char* body : {"\"chipBody\"", "\"extensions\"", "\"nodes\"", "\"connections\""})
        EXPECT_EQ(written.find(body), std::string::npos) << body;
    // The path key is still written, but with an empty value.
    EXPECT_NE(written.find("\t\t\t\"path\":\"\",\n"), std::string::npos);
    EXPECT_FALSE(catalogue.scripts[0]->preloadMode);
}

TEST_F(LevelFileTest, PreloadModeAndPreviewLeaveTheBodyOut) {
    auto script = LoadLevel("Meadow_1");
    // The flag affects writing only: the script in memory stays complete while its text is cut
    // down to the header.
    script->preloadMode = true;
    auto header = Write(*script);
    // Pins localizationKey as the last key of the header, with no comma before the closing brace.
    EXPECT_TRUE(header.ends_with("\t\"localizationKey\":\"first\"\n}")) << header;
    script->preloadMode = false;

    // Read as a preview, the body keys stay in the kept text only.
    auto preview = LevelScriptBase::Load<LevelScriptOrdered>(LevelText("Meadow_1"), true);
    EXPECT_TRUE(preview->IsPreview());
    EXPECT_EQ(preview->name, "First Steps");
    EXPECT_TRUE(preview->Nodes().empty());
    EXPECT_TRUE(preview->extensions.empty());
    EXPECT_FALSE(preview->chipBody);
    // The kept text is the entire file, body included. That is what lets LoadCompletely finish
    // such a preview later without reading a file.
    EXPECT_EQ(preview->raw, LevelText("Meadow_1"));
}

TEST_F(LevelFileTest, CompleteLoadReadsTheLevelFileOnceAndReplacesTheHeader) {
    LevelScriptOrderedPreviews catalogue;
    Serializator::FromTextData(catalogue, CatalogueText());
    auto script = catalogue.scripts[0];
    // RunToEnd drives the loading to its end in one go, so the checks below see the finished
    // script.
    script->LoadCompletely().RunToEnd();
    // The load fills the object the catalogue already holds, so whoever kept a pointer to the
    // preview now has the complete script. Its name changes from the catalogue's "Old Name" to the
    // one in the level file.
    EXPECT_FALSE(script->IsPreview());
    EXPECT_FALSE(script->raw);
    EXPECT_EQ(script->name, "First Steps");
    EXPECT_EQ(script->Nodes().size(), 2u);
    EXPECT_EQ(Write(*script), LevelText("Meadow_1"));

    // A complete script is left as it is.
    script->name = "Changed";
    // Another read of the file would bring back "First Steps", so the name that survives shows
    // that nothing was loaded.
    script->LoadCompletely().RunToEnd();
    EXPECT_EQ(script->name, "Changed");
}

TEST_F(LevelFileTest, CompleteLoadWithoutTextFailsAndKeepsThePreview) {
    LevelScriptOrderedPreviews catalogue;
    Serializator::FromTextData(catalogue, CatalogueText());
    // The last catalogue entry has neither raw text nor a level file, so there is nothing to
    // complete it from.
    auto lost = catalogue.scripts[3];
    ASSERT_EQ(lost->ID, "Meadow_3");
    try {
        lost->LoadCompletely().RunToEnd();
        // FAIL returns from the test function, so the checks after the block run only if the error
        // was raised.
        FAIL() << "no error";
    } catch (const Kovrel::NullReferenceError& error) {
        EXPECT_STREQ(error.what(), "The design doesn't have raw data for loading");
    }
    // The failed load leaves the header usable: the entry is still a preview and still has its
    // name.
    EXPECT_TRUE(lost->IsPreview());
    EXPECT_EQ(lost->name, "Lost");

    // A preview made from a complete text needs no file: there is no "level_Elsewhere.ks".
    auto text = LevelText("Meadow_2");
    const std::string from = "\"id\":\"Meadow_2\"";
    // If the id were not in the text, find would give npos and replace would throw, so the test
    // can't go on with an unchanged id.
    text.replace(text.find(from), from.size(), "\"id\":\"Elsewhere\"");
    auto kept = LevelScriptBase::Load<LevelScriptOrdered>(text, true);
    kept->LoadCompletely().RunToEnd();
    EXPECT_FALSE(kept->IsPreview());
    EXPECT_FALSE(kept->raw);
    EXPECT_EQ(kept->ID, "Elsewhere");
    EXPECT_TRUE(LevelOf(*kept));
}

TEST_F(LevelFileTest, LoadNamesTheClassItCreates) {
    // The class comes from the "type" key in the text. A type that isn't the requested script
    // raises an error instead of giving null.
    EXPECT_THROW(
        LevelScriptBase::Load<LevelScriptOrdered>(" {\n\t\"type\":\"KMatchThree.Core.Level\"\n}", false),
        Kovrel::InvalidCastError);
    LogCapture log;
    // Empty text is not an error for the caller: the result is null.
    EXPECT_FALSE(LevelScriptBase::Load<LevelScriptOrdered>("", true));
    // The short name is enough.
    auto shortName = LevelScriptBase::Load<LevelScriptOrdered>(
        " {\n\t\"type\":\"LevelScriptOrdered\",\n\t\"order\":\"4\"\n}", true);
    ASSERT_TRUE(shortName);
    EXPECT_EQ(shortName->order, 4);
}

TEST_F(LevelFileTest, LinksToMissingNodesOrPortsAreDroppedAndTheRestKept) {
    // Two nodes, 0 and 1, and three links, each end written as (node, port). The first link leads
    // to node 7, which doesn't exist, and the last uses port 5 of node 1. The good link stands
    // between them, so reading must go on after a bad one. The "level" key of the build node has
    // no value.
    const std::string text =
        " {\n\t\"type\":\"LevelScriptOrdered\",\n\t\"id\":\"Links\",\n\t\"nodes\":{\n"
        "\t\t{\n\t\t\t\"type\":\"BoardDesignTests.TestLaunchNode\",\n\t\t\t\"ID\":\"0\"\n\t\t},\n"
        "\t\t{\n\t\t\t\"type\":\"KMatchThree.Core.BuildLevelNode\",\n\t\t\t\"ID\":\"1\",\n\t\t\t\"level\":"
        "\n\t\t}\n\t},\n"
        "\t\"connections\":{\n\t\t\"(0, 0)-(7, 0)\",\n\t\t\"(0, 0)-(1, 0)\",\n\t\t\"(1, 5)-(0, 0)\"\n\t}\n}";
    auto script = LevelScriptBase::Load<LevelScriptOrdered>(text, false);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->Nodes().size(), 2u);
    EXPECT_EQ(Links(*script), (std::vector<std::string>{"(0, 0)-(1, 0)"}));
    // A build node without a record keeps none.
    EXPECT_FALSE(LevelOf(*script));
}

TEST_F(LevelFileTest, StoredPathIsNeverReadBack) {
    auto script = Read<LevelScriptOrdered>(
        " {\n\t\"type\":\"LevelScriptOrdered\",\n\t\"order\":\"2\",\n\t\"world\":\"W\",\n"
        "\t\"path\":\"Somewhere/Else\",\n\t\"id\":\"W_2\"\n}");
    // The text stores "Somewhere/Else", yet the field stays empty, while the keys on both sides of
    // it are read.
    EXPECT_EQ(script->path, "");
    EXPECT_EQ(script->worldName, "W");
    EXPECT_EQ(script->ID, "W_2");
    // Keys that are missing keep their defaults.
    EXPECT_EQ(script->stars.GetValue(3), 200);
    EXPECT_FALSE(script->colorSettings);
}

TEST_F(LevelFileTest, LevelRecordSizeAndStoredSlots) {
    auto unsized = Read<Level>(" {\n\t\"type\":\"KMatchThree.Core.Level\",\n\t\"gamePlay\":\"G\"\n}");
    // With no size and seed in the text, the record keeps its defaults of 6x6 and 0.
    EXPECT_EQ(unsized->size, GridPoint(6, 6));
    EXPECT_EQ(unsized->randomSeed, 0);
    auto sized = Read<Level>(
        " {\n\t\"type\":\"KMatchThree.Core.Level\",\n\t\"size\":\"8x9\",\n\t\"seed\":\"-9000000000\"\n}");
    EXPECT_EQ(sized->width(), 8);
    EXPECT_EQ(sized->height(), 9);
    // This value doesn't fit into 32 bits, so the seed must stay a 64-bit number both in the
    // record and while it is parsed.
    EXPECT_EQ(sized->randomSeed, -9000000000LL);
    // A size beyond the declared limits is used as stored.
    EXPECT_EQ(Read<Level>(" {\n\t\"type\":\"KMatchThree.Core.Level\",\n\t\"size\":\"20x1\"\n}")->width(), 20);

    // A default field is 6x6, so valid coordinates run from 0 to 5. Of the five slots below, (-1,
    // 0) and (6, 0) lie outside and the second (2, 3) is a duplicate, which leaves (2, 3) and (5,
    // 5) after writing and reading.
    Level level;
    for (auto coordinate :
         {GridPoint(-1, 0), GridPoint(6, 0), GridPoint(2, 3), GridPoint(2, 3), GridPoint(5, 5)})
        level.slots.push_back(std::make_shared<SlotInfo>(coordinate));
    // Only the second of the equal pair gets content, so the slot that comes back tells which of
    // the two was kept.
    level.slots[3]->AddContent(Prototype<SlotContent>("Chip"));
    auto written = Write(level);
    auto back = Read<Level>(written);
    ASSERT_EQ(back->slots.size(), 2u);
    EXPECT_EQ(back->slots[0]->coordinate, GridPoint(2, 3));
    // The first of the pair, which has no content.
    EXPECT_FALSE(back->slots[0]->HasContent());
    EXPECT_EQ(back->slots[1]->coordinate, GridPoint(5, 5));
    // Memory keeps every description.
    EXPECT_EQ(level.slots.size(), 5u);
    // Start and end of the text are fixed here; the slots between them were checked through the
    // record read back. Empty lists are written as a pair of braces around an indented blank line.
    EXPECT_TRUE(written.starts_with(
        " {\n\t\"type\":\"KMatchThree.Core.Level\",\n\t\"size\":\"6x6\",\n\t\"gamePlay\":\"\",\n"
        "\t\"physic\":\"\",\n\t\"seed\":\"0\",\n\t\"layers\":{\n\t\t\n\t},\n\t\"slots\":{\n"))
        << written;
    EXPECT_TRUE(written.ends_with("\t\"extensions\":{\n\t\t\n\t}\n}")) << written;
    EXPECT_EQ(level.Area(), Platform::GridArea(0, 0, 6, 6));
}

TEST(LevelStars, ThresholdsAndCounts) {
    LevelStars stars;
    // Stars 1 to 3 have the default thresholds 50, 100 and 200. A number outside that range gives
    // 0 instead of an error.
    for (auto [star, value] : {std::pair{0, 0}, {1, 50}, {2, 100}, {3, 200}, {4, 0}, {-1, 0}})
        EXPECT_EQ(stars.GetValue(star), value) << star;
    // The pairs sit on both sides of each threshold: 49 points give no star, exactly 50 give the
    // first.
    for (auto [score, count] : {std::pair{0, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {199, 2}, {200, 3}, {9999, 3}})
        EXPECT_EQ(stars.GetCount(score), count) << score;
}

TEST_F(LevelFileTest, NumberedLevelsOfAWorld) {
    LevelWorld world("Meadow");
    EXPECT_FALSE(world.GetLevel(1));
    for (int i = 0; i < 3; ++i)
        world.levels.push_back(std::make_shared<LevelScriptOrdered>());
    // Numbers start at 1, so number 3 is index 2. An index of -1 marks the numbers that must give
    // null: 0, a negative one, and 4, which is one past the end.
    for (auto [number, index] : {std::pair{0, -1}, {1, 0}, {3, 2}, {4, -1}, {-2, -1}}) {
        // Adds the number to the message of a failing check, which otherwise wouldn't tell which
        // round it came from.
        SCOPED_TRACE(number);
        auto level = world.GetLevel(number);
        if (index < 0)
            EXPECT_FALSE(level);
        else
            EXPECT_EQ(level, world.levels[static_cast<std::size_t>(index)]);
    }
}

TEST_F(LevelFileTest, LocalizationPathsAndDisplayText) {
    LevelScriptOrdered script;
    script.worldName = "W";
    script.localizationKey = "L";
    EXPECT_TRUE(script.IsLocalized());
    EXPECT_EQ(script.LocalizationPath(), "W/L");
    EXPECT_EQ(script.GetFullLocalizationKey("T"), "Levels/W/L/T");
    script.localizationKey.clear();
    EXPECT_FALSE(script.IsLocalized());
    // An empty key leaves its slash in place, so the full key below has two slashes in a row.
    EXPECT_EQ(script.LocalizationPath(), "W/");
    EXPECT_EQ(script.GetFullLocalizationKey("T"), "Levels/W//T");

    script.order = 3;
    // Without a name the text falls back to a readable form of the class name.
    EXPECT_EQ(script.ToString(), "3. Level Script Ordered");
    script.name = "Bridge";
    EXPECT_EQ(script.ToString(), "3. Bridge");
    EXPECT_EQ(script.GetSupportedNodeTypes(), (std::vector<const Kovrel::Utilities::TypeInfo*>{
                                                  &Kovrel::Utilities::TypeOf<LevelScriptNode>()}));
}

TEST_F(LevelFileTest, LaunchGivesEveryNodeTheContextBeforeTheFirstHook) {
    auto script = LoadLevel("Meadow_1");
    auto second = script->CreateNode<TestLaunchNode>();
    auto context = std::make_shared<Platform::SpaceContext>("PuzzleSpace");
    // The list is static and may still hold entries of earlier launches, which would break the
    // exact comparison below.
    TestLaunchNode::launches().clear();
    script->Launch(context);
    // Launch also registers the script itself in the context, where other code can look it up by
    // its base type.
    EXPECT_EQ(context->GetArgument<LevelScriptBase>(), script);
    EXPECT_EQ(TestLaunchNode::launches(),
              (std::vector<std::string>{"0:all", std::to_string(second->ID()) + ":all"}));
    for (auto& node : script->Nodes())
        EXPECT_EQ(std::dynamic_pointer_cast<LevelScriptNode>(node)->context(), context);
    EXPECT_THROW(script->Launch(nullptr), Kovrel::NullReferenceError);
}

TEST_F(LevelFileTest, SelectingALevelFillsItsNumberAndBestScore) {
    auto object = Platform::SceneObject::Create("Selection");
    // Makes a child with a text and a template whose id equals the object's name. OnSelect takes
    // no arguments, so the labels have to be found by these ids.
    auto label = [&](const std::string& id) {
        auto child = Platform::SceneObject::Create(id, object);
        child->AddComponent<Platform::TextLabel>();
        auto behaviour = std::make_shared<Platform::LabelTemplate>();
        behaviour->SetID(id);
        behaviour->SetFormat("{value}");
        child->AddComponent(behaviour);
        return behaviour;
    };
    auto number = label("LevelNumber");
    auto score = label("Score");

    LevelScriptOrdered script;
    script.order = 7;
    script.worldName = "SelectionTestWorld";
    script.ID = "Sel_7";
    // A fresh container goes in before the progress is fetched, so no world or score is left from
    // earlier play. The assertion below relies on it.
    Platform::SaveContainer::SetMain(std::make_shared<Platform::SaveContainer>());
    auto& progress = *KMatchThree::Meta::PlayerData::levelProgress();
    // With false the lookup doesn't create a missing world, so asking doesn't change what is being
    // tested.
    ASSERT_FALSE(progress.GetWorldPropgress(script.worldName, false));
    script.OnSelect();
    EXPECT_EQ(number->GetValue("value"), "7");
    EXPECT_EQ(score->GetValue("value"), "0");
    auto world = progress.GetWorldPropgress(script.worldName, false);
    ASSERT_TRUE(world);
    // Selecting creates the progress of the world but no entry for the level. A level without an
    // entry shows a best score of 0.
    EXPECT_TRUE(world->Levels().empty());

    world->SetBestScore("Sel_7", 1234);
    script.OnSelect();
    EXPECT_EQ(score->GetValue("value"), "1234");
    object->Destroy();
}

TEST_F(LevelFileTest, StartUpGroupsTheCatalogueIntoWorlds) {
    KMatchThree::InitialPoint::LoadLevels();
    EXPECT_TRUE(KMatchThree::InitialPoint::IsLevelsLoaded());
    auto& worlds = LevelWorld::all();
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(worlds[0]->name, "Meadow");
    EXPECT_EQ(worlds[1]->name, "Forest");
    // Three levels here and one in "Forest" account for the four catalogue entries.
    ASSERT_EQ(worlds[0]->levels.size(), 3u);
    EXPECT_EQ(worlds[0]->GetLevel(2)->ID, "Meadow_2");
    EXPECT_EQ(worlds[0]->GetLevel(3)->ID, "Meadow_3");
    EXPECT_EQ(worlds[1]->GetLevel(1)->ID, "Forest_1");
    // Start-up reads headers only; the body of a level is left for LoadCompletely.
    EXPECT_TRUE(worlds[0]->GetLevel(1)->IsPreview());

    // A catalogue without levels replaces the worlds with none.
    LogCapture log;
    CatalogText::SetRoot(Root() + "/Data");
    KMatchThree::InitialPoint::LoadLevels();
    EXPECT_TRUE(LevelWorld::all().empty());
}

// The expected key is put together from "Levels", the world "Meadow", the level's localizationKey
// "first" and the node's own part "intro".
TEST_F(LevelFileTest, LocalizationKeysOfTheLocalizedLevels) {
    LogCapture log;
    // Meadow_1 reports its start node's key; Meadow_3 has no file and is skipped with a log line.
    EXPECT_EQ(LevelScriptBase::GetLocalizationKeys(),
              (std::vector<std::string>{"Levels/Meadow/first/intro"}));
    EXPECT_TRUE(log.Mentions("Meadow_3"));
}

} // namespace
