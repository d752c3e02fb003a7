#include "board/Level.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "meta/InitialPoint.h"
#include "platform/CatalogDocument.h"
#include "tests/board/BoardCatalogue.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

// Damaged level records, level files and level catalogues: each is refused or read with one clear
// message naming the file, never silently, never into a crash or a level that a save would empty.
namespace {

using namespace KMatchThree::Core;
using BoardDesignTests::BoardCatalogueTest;
using PindlewoodTests::LogCapture;
using Platform::CatalogText;
using Platform::GridPoint;

class DamagedLevelTest : public BoardCatalogueTest {
protected:
    // What was logged as an error (the loading also reports its time, as a plain message).
    static std::vector<std::string> Errors(const LogCapture& log) {
        std::vector<std::string> errors;
        auto texts = log.Texts();
        auto kinds = log.Kinds();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (kinds[i] != Kovrel::KDebug::MessageKind::Plain)
                errors.push_back(texts[i]);
        return errors;
    }
    static std::shared_ptr<LevelScriptOrdered> Preview(const std::string& id) {
        auto script = std::make_shared<LevelScriptOrdered>();
        script->ID = id;
        script->name = "Header";
        script->MarkAsPreview();
        return script;
    }
    static std::string SizedLevel(const std::string& size) {
        return " {\"type\":\"KMatchThree.Core.Level\",\"size\":\"" + size +
               "\",\"slots\":{{\"type\":\"KMatchThree.Core.SlotInfo\",\"coordinate\":\"0x0\"}}}";
    }
};

// A negative size once loaded and made the next save drop every slot; a huge one made every walk
// of the field's area endless.
TEST_F(DamagedLevelTest, SizesOutsideTheLimitsRefuseTheLevel) {
    for (const char* size : {"-3x5", "0x6", "6x0", "1025x6", "6x2147483647", "null"}) {
        SCOPED_TRACE(size);
        LogCapture log;
        EXPECT_EQ(Read<Level>(SizedLevel(size)), nullptr);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Texts()[0], "The level size " + std::string(size) +
                                      " is outside 1x1 to 1024x1024; the level is not read");
    }
    LogCapture log;
    // An unreadable size is said so, and refused like one outside the limits.
    EXPECT_EQ(Read<Level>(SizedLevel("wide")), nullptr);
    EXPECT_EQ(log.Count(), 2u);
    log.Clear();
    for (const char* size : {"1x1", "12x12", "1024x1024"})
        EXPECT_EQ(Read<Level>(SizedLevel(size))->slots.size(), 1u) << size;
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(DamagedLevelTest, AHundredThousandSlotsInALayerResolveInLinearTime) {
    const int width = 400, height = 250;
    std::string slots, coordinates;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::string point = std::to_string(x) + "x" + std::to_string(y);
            slots += "{\"type\":\"KMatchThree.Core.SlotInfo\",\"coordinate\":\"" + point + "\"},";
            // Every other cell is in the layer.
            if ((x + y) % 2 == 0)
                coordinates += "\"" + point + "\",";
        }
    auto level = Read<Level>(" {\"type\":\"KMatchThree.Core.Level\",\"size\":\"400x250\",\"layers\":{{\"type\":"
                             "\"KMatchThree.Core.SlotLayer\",\"ID\":\"Half\",\"default\":\"1\",\"coordinates\":{" +
                             coordinates + "}}},\"slots\":{" + slots + "}}");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->slots.size(), static_cast<std::size_t>(width * height));
    auto layer = std::dynamic_pointer_cast<SlotLayer>(level->layers.at(0));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->slots.size(), static_cast<std::size_t>(width * height / 2));
    // In the level's order.
    EXPECT_EQ(layer->slots[0]->coordinate, GridPoint(0, 0));
    EXPECT_EQ(layer->slots[1]->coordinate, GridPoint(2, 0));
    EXPECT_EQ(layer->slots.back()->coordinate, GridPoint(width - 1, height - 1));
}

// A level file that is missing, cut off, holds another class, or whose name a level ID would cut,
// is logged once with the file and the reason; the script stays the header it was.
TEST_F(DamagedLevelTest, LevelFilesThatCannotBeLoadedSaySoOnce) {
    struct Row {
        std::string id;
        std::string message;
    };
    for (const Row& row :
         {Row{"Missing", "The catalogue file LevelScriptOrdered/level_Missing.ks is missing from "},
          Row{"Cut", "LevelScriptOrdered/level_Cut.ks is cut off: its document never closes; it is not read"},
          Row{"OtherClass", "LevelScriptOrdered/level_OtherClass.ks holds a KMatchThree.Core.Level, not a "
                            "KMatchThree.Core.LevelScriptOrdered; it is not read"},
          Row{std::string("Meadow_1\0x", 10), "The catalogue refuses the file name "
                                              "\"LevelScriptOrdered/level_Meadow_1\\x00x.ks\": it holds a control "
                                              "character"}}) {
        SCOPED_TRACE(row.id);
        LogCapture log;
        auto script = Preview(row.id);
        EXPECT_ANY_THROW(script->LoadCompletely().RunToEnd());
        EXPECT_TRUE(script->IsPreview());
        EXPECT_EQ(script->name, "Header");
        EXPECT_TRUE(script->Nodes().empty());
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Texts()[0].substr(0, row.message.size()), row.message);
    }
}

// Every design a level drops is said, with the file and the prototype.
TEST_F(DamagedLevelTest, DroppedDesignsNameTheFileAndThePrototype) {
    LogCapture log;
    Level level;
    EXPECT_TRUE(Platform::CatalogDocument::Fill(
        level,
        R"( {"type":"KMatchThree.Core.Level","slots":{{"type":"KMatchThree.Core.SlotInfo","coordinate":"2x3",)"
        R"("content":{{"type":"KMatchThree.Core.ContentInfo","ID":"Ghost"},{"type":"KMatchThree.Core.ContentInfo",)"
        R"("ID":"Limiter"},{"type":"KMatchThree.Core.ContentInfo","ID":"Chip"}}}}})",
        "LevelScriptOrdered/level_Dropping.ks"));
    ASSERT_EQ(level.slots.size(), 1u);
    EXPECT_EQ(level.slots[0]->Content().size(), 1u);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "LevelScriptOrdered/level_Dropping.ks: A content design names the prototype \"Ghost\", "
                               "which the content storage \"LevelContent\" does not hold",
                               "LevelScriptOrdered/level_Dropping.ks: The slot 2x3 drops the design of \"Limiter\": "
                               "that prototype is no slot content"}));
}

// A 118-byte catalogue whose list of scripts holds a clip track with two empty keys took the
// game down at start-up: the track was created and filled, and its sort met null keys.
TEST_F(DamagedLevelTest, ACatalogueHoldingAnotherClassLeavesItOutAndSaysSo) {
    CatalogText::SetRoot(std::string(PINDLEWOOD_TEST_FIXTURES) + "/damaged");
    LogCapture log;
    KMatchThree::InitialPoint::LoadLevels();
    ASSERT_EQ(LevelWorld::all().size(), 1u);
    ASSERT_EQ(LevelWorld::all()[0]->levels.size(), 1u);
    EXPECT_EQ(LevelWorld::all()[0]->levels[0]->ID, "Kept");
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               "LevelScriptOrdered/LevelsPreview.ks: The list \"scripts\" holds a Platform.ClipTrack "
                               "(item 1), not a KMatchThree.Core.LevelScriptOrdered; it is left out"});
}

TEST_F(DamagedLevelTest, AMissingCatalogueGivesNoLevelsAndSaysSo) {
    CatalogText::SetRoot(std::string(PINDLEWOOD_TEST_FIXTURES) + "/platform/catalogue");
    LogCapture log;
    KMatchThree::InitialPoint::LoadLevels();
    EXPECT_TRUE(LevelWorld::all().empty());
    ASSERT_EQ(Errors(log).size(), 1u);
    EXPECT_TRUE(log.Mentions("LevelScriptOrdered/LevelsPreview.ks is missing"));
}

} // namespace
