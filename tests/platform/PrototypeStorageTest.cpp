/*
 * Checks how a prototype storage loads its items from a catalogue file, finds them by kind and ID,
 * and copes with missing, damaged or encoded files. The fixture points the static CatalogText root
 * at the test catalogue and restores it after each test. A storage reads its file at the first
 * lookup and then answers from memory, so captures and decoders have to be in place before that
 * lookup. The last test exercises CatalogText on its own.
 */
#include "platform/CatalogText.h"
#include "platform/PrototypeStorage.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/PlatformTestTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using PindlewoodTests::LogCapture;
using PindlewoodTests::TestItem;
using PindlewoodTests::TestSpecialItem;

class PrototypeStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PindlewoodTests::RegisterPlatformTestTypes();
        // The root is shared by the whole process, which is why TearDown has to put it back.
        CatalogText::SetRoot(std::string(PINDLEWOOD_TEST_FIXTURES) + "/platform/catalogue");
    }
    void TearDown() override { CatalogText::ResetRoot(); }

    static std::vector<std::string> IDs(const std::vector<std::shared_ptr<TestItem>>& items) {
        std::vector<std::string> ids;
        for (auto& item : items)
            ids.push_back(item->id.value_or("<none>"));
        return ids;
    }
};

TEST_F(PrototypeStorageTest, KeepsFileOrderAndFindsByKindAndID) {
    LogCapture log;
    PrototypeStorage<TestItem> storage("Items");
    // Constructing the storage does not touch the file; the GetItems call below triggers the load.
    EXPECT_FALSE(storage.IsLoaded());
    EXPECT_EQ(IDs(storage.GetItems()), (std::vector<std::string>{"Chip", "Bomb", "Chip", "<none>"}));
    EXPECT_TRUE(storage.IsLoaded());
    // Two items carry the ID "Chip"; the lookup returns the earlier one in file order, with value
    // 1.
    EXPECT_EQ(storage.GetItem("Chip")->value, 1);
    EXPECT_EQ(storage.GetItem<TestSpecialItem>()->value, 2);
    EXPECT_EQ(storage.GetItem<TestSpecialItem>("Bomb")->value, 2);
    // Kind and ID must both match: there are items called "Chip", but none of them is a
    // TestSpecialItem.
    EXPECT_FALSE(storage.GetItem<TestSpecialItem>("Chip"));
    // The comparison is exact.
    EXPECT_FALSE(storage.GetItem("chip"));
    EXPECT_FALSE(storage.GetItem(""));
    EXPECT_EQ(storage.GetDefaultItem()->value, 1);
    EXPECT_EQ(storage.GetItems<TestSpecialItem>().size(), 1u);
    EXPECT_TRUE(HasMark(storage.GetItems()[2]->marks, StorageMarks::DebugOnly));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(PrototypeStorageTest, MissingAndEmptyFilesGiveNoItemsAndALogLine) {
    for (const char* name : {"Missing", "Empty", "Blank"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        PrototypeStorage<TestItem> storage(name);
        EXPECT_TRUE(storage.GetItems().empty());
        EXPECT_FALSE(storage.GetItem());
        // Two lookups have been made by now, and the failed load was still logged just once.
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Mentions("Storage \"" + std::string(name) + "\""));
        EXPECT_TRUE(log.Mentions(std::string("Data/") + name + ".ks"));
        // The storage does not try again on every lookup.
        EXPECT_FALSE(storage.GetItem("x"));
        EXPECT_EQ(log.Count(), 1u);
    }
}

TEST_F(PrototypeStorageTest, DamagedFileKeepsTheGoodItems) {
    LogCapture log;
    PrototypeStorage<TestItem> storage("Damaged");
    auto items = storage.GetItems();
    // The cut-off last block never closes, so the reader holds nothing of it.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->id, "First");
    EXPECT_EQ(items[1]->id, "Second");
    // An unreadable value leaves its default and is reported; the item stays.
    EXPECT_EQ(items[1]->value, 0);
    EXPECT_TRUE(log.Mentions("Nowhere.Missing"));
    // TestForeignItem is a registered storage element but does not derive from TestItem, so being
    // a storage element is not enough to be taken in.
    EXPECT_TRUE(log.Mentions("TestForeignItem, not an item of this storage"));
    EXPECT_TRUE(log.Mentions("Platform.Clip, not an item of this storage"));
    EXPECT_TRUE(log.Mentions("item 3 cannot be read"));
    EXPECT_TRUE(log.Mentions("item 4 cannot be read"));
}

TEST_F(PrototypeStorageTest, DecoderTurnsTheFileIntoTheDocument) {
    PrototypeStorage<TestItem> storage("Items");
    int calls = 0;
    // Set before the first lookup, so the load passes through it. It hands the text back unchanged
    // and counts its calls, which shows that one load decodes once.
    storage.SetDecoder([&](const std::string& text) -> std::optional<std::string> {
        ++calls;
        return text;
    });
    EXPECT_EQ(storage.GetItems().size(), 4u);
    EXPECT_EQ(calls, 1);

    LogCapture log;
    // An empty optional is how a decoder reports failure. The items are already loaded at this
    // point, so Reload is needed to send the file through the new decoder.
    storage.SetDecoder([](const std::string&) { return std::optional<std::string>(); });
    storage.Reload();
    EXPECT_TRUE(storage.GetItems().empty());
    EXPECT_TRUE(log.Mentions("cannot be deciphered"));
}

TEST_F(PrototypeStorageTest, CatalogTextReadsByFolderAndRefusesEscapes) {
    auto level = CatalogText::Read(CatalogText::LevelsFolder, "level_1.ks");
    ASSERT_TRUE(level);
    EXPECT_NE(level->find("LevelScriptOrdered"), std::string::npos);
    std::optional<std::string> handed;
    CatalogText::Load(CatalogText::LevelsFolder, "level_1.ks", [&](std::optional<std::string> text) { handed = text; });
    // The result is compared right after Load, so the callback must have run before Load returned.
    EXPECT_EQ(handed, level);
    EXPECT_FALSE(CatalogText::Read(CatalogText::LevelsFolder, "level_2.ks"));
    EXPECT_TRUE(CatalogText::Exists(CatalogText::DataFolder, "Items.ks"));
    // The names are expected in alphabetical order, whatever order the file system lists them in.
    EXPECT_EQ(CatalogText::List(CatalogText::DataFolder),
              (std::vector<std::string>{"Blank.ks", "Damaged.ks", "Empty.ks", "Items.ks"}));
    EXPECT_TRUE(CatalogText::List("NoSuchFolder").empty());

    LogCapture log;
    // Refused are a folder that climbs out of the root, a file name that climbs out of its folder,
    // and an absolute path. Each refusal in this group logs one message, which makes four.
    EXPECT_FALSE(CatalogText::Read("..", "CMakeLists.txt"));
    EXPECT_FALSE(CatalogText::Read(CatalogText::DataFolder, "../LevelScriptOrdered/level_1.ks"));
    EXPECT_FALSE(CatalogText::Read(CatalogText::DataFolder, "/etc/hostname"));
    EXPECT_FALSE(CatalogText::Read(CatalogText::DataFolder, ""));
    EXPECT_EQ(log.Count(), 4u);
}

} // namespace
