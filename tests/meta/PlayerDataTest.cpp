/*
 * Checks how the player's five save modules are turned into text, written to the save container
 * and read back, and how a set of texts from elsewhere is weighed against the local one. The tests
 * reach the modules through the static accessors of PlayerData, which work on the current main
 * container, so swapping that container plays the next start of the game. Raw data, a map from
 * module key to text, is compared before and after a step, edited to build a remote copy, and
 * handed to SetRawData to import.
 */
#include "meta/Inventory.h"
#include "meta/LevelProgressModule.h"
#include "meta/LifeSystemData.h"
#include "meta/PlayerData.h"
#include "meta/StoreData.h"
#include "serialization/Serializator.h"
#include "tests/meta/MetaFixture.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using KMatchThree::Meta::LevelProgressModule;
using KMatchThree::Meta::PlayerData;
using Kovrel::DateTime;
using Kovrel::Serialization::Serializator;
using MetaTests::MetaTest;

using PlayerDataTest = MetaTest;


// Fills every module with something of each of its fields.
void FillModules() {
    // Stored times count ticks of 100 nanoseconds, 864000000000 to a day. The filled texts below
    // differ by just that much between lastSaveTime (18 May) and lastBurn (17 May).
    PlayerData::info()->lastSaveTime = DateTime::FromDate(2024, 5, 18);
    PlayerData::inventory()->counts.Set("Coin", 250);
    // A count of zero is still an entry: the filled text holds Hammer with 0, and the forced
    // import test needs the key there to see it disappear.
    PlayerData::inventory()->counts.Set("Hammer", 0);
    // Passing true makes the world when it is absent. With false the call gives null for a world
    // that is not there, as the bad entry test checks.
    PlayerData::levelProgress()->GetWorldPropgress("Meadow", true)->SetBestScore("Meadow_1", 1200);
    auto life = PlayerData::life();
    life->count = 4;
    life->lifeLock = true;
    life->lastBurn = DateTime::FromDate(2024, 5, 17);
    auto store = PlayerData::store();
    auto keychain = std::make_shared<Kovrel::Store::StoreData::Keychain>();
    keychain->ID = "StarterPack";
    keychain->keys = {"NoAds", "Map2"};
    store->keychains.push_back(keychain);
    store->inventory.Set("Coin", 5);
}

TEST_F(PlayerDataTest, TheFiveModulesHaveTheirKeysAndStoredForms) {
    EXPECT_EQ(PlayerData::GetModuleKeys(), (std::vector<std::string>{"datainfo", "inventory", "levelprogressmodule",
                                                                       "lifesystemdata", "storedata"}));
    const std::vector<std::string> fresh = {
        " {\n\t\"type\":\"KMatchThree.Meta.PlayerData+DataInfo\",\n\t\"lastSaveTime\":\"0\"\n}",
        " {\n\t\"type\":\"Kovrel.Store.Inventory\",\n\t\"counts\":{\n\t\t\n\t}\n}",
        " {\n\t\"type\":\"KMatchThree.Meta.LevelProgressModule\",\n\t\"worlds\":{\n\t\t\n\t}\n}",
        " {\n\t\"type\":\"Kovrel.Features.LifeSystemData\",\n\t\"count\":\"-1\",\n\t\"lifeLock\":\"0\",\n"
        "\t\"lastBurn\":\"0\",\n\t\"infiniteLifeEnd\":\"0\"\n}",
        " {\n\t\"type\":\"Kovrel.Store.StoreData\",\n\t\"keychains\":{\n\t\t\n\t},\n\t\"inventory\":{\n\t\t\n\t}\n}",
    };
    // Nothing is in the container yet, so these are the modules' starting values, such as a life
    // count of -1.
    EXPECT_EQ(PlayerData::GetRawData().Values(), fresh);

    FillModules();
    const std::vector<std::string> filled = {
        " {\n\t\"type\":\"KMatchThree.Meta.PlayerData+DataInfo\",\n\t\"lastSaveTime\":\"638515872000000000\"\n}",
        " {\n\t\"type\":\"Kovrel.Store.Inventory\",\n\t\"counts\":{\n\t\t\"Coin\":\"250\",\n\t\t\"Hammer\":\"0\"\n\t}\n}",
        " {\n\t\"type\":\"KMatchThree.Meta.LevelProgressModule\",\n\t\"worlds\":{\n\t\t\"Meadow\":{\n"
        "\t\t\t\"type\":\"KMatchThree.Meta.LevelProgressModule+World\",\n\t\t\t\"levels\":{\n\t\t\t\t{\n"
        "\t\t\t\t\t\"type\":\"KMatchThree.Meta.LevelProgressModule+Level\",\n\t\t\t\t\t\"ID\":\"Meadow_1\",\n"
        "\t\t\t\t\t\"score\":\"1200\"\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}",
        " {\n\t\"type\":\"Kovrel.Features.LifeSystemData\",\n\t\"count\":\"4\",\n\t\"lifeLock\":\"1\",\n"
        "\t\"lastBurn\":\"638515008000000000\",\n\t\"infiniteLifeEnd\":\"0\"\n}",
        " {\n\t\"type\":\"Kovrel.Store.StoreData\",\n\t\"keychains\":{\n\t\t{\n\t\t\t\"type\":\"Kovrel.Store.StoreData+Keychain\",\n"
        "\t\t\t\"ID\":\"StarterPack\",\n\t\t\t\"keys\":{\n\t\t\t\t\"NoAds\",\n\t\t\t\t\"Map2\"\n\t\t\t}\n\t\t}\n\t},\n"
        "\t\"inventory\":{\n\t\t\"Coin\":\"5\"\n\t}\n}",
    };
    EXPECT_EQ(PlayerData::GetRawData().Values(), filled);
}

TEST_F(PlayerDataTest, SetDirtyMakesAllFiveInOrderAndTheyComeBackFromTheFile) {
    EXPECT_TRUE(container->Keys().empty());
    PlayerData::SetDirty();
    EXPECT_TRUE(PlayerData::isDirty);
    // Order counts as well as presence, since the two lists are compared element by element.
    EXPECT_EQ(container->Keys(), PlayerData::GetModuleKeys());
    FillModules();
    PlayerData::SetDirty();
    ASSERT_TRUE(container->Flush());

    // Taken before the main container is swapped, because from then on PlayerData reads from the
    // reopened one.
    auto raw = PlayerData::GetRawData();
    Platform::SaveContainer::SetMain(Reopen());
    EXPECT_EQ(PlayerData::Container().LoadedFrom(), Platform::SaveContainer::Source::Main);
    EXPECT_EQ(PlayerData::GetRawData().Values(), raw.Values());
    EXPECT_EQ(PlayerData::levelProgress()->GetWorldPropgress("Meadow", false)->GetBestScore("Meadow_1"), 1200);
}

TEST_F(PlayerDataTest, ABadEntryInAModuleIsSkippedAndTheRestKept) {
    PindlewoodTests::LogCapture log;
    // Forest uses the short type names World and LevelProgress instead of the full names the
    // module writes, and its level is still read with its score of 90.
    Serializator::FromTextData(*PlayerData::levelProgress(),
                               " {\n\t\"worlds\":{\n\t\t\"Meadow\":{\n\t\t\t\"type\":\"No.Such.Type\"\n\t\t},\n"
                               "\t\t\"Forest\":{\n\t\t\t\"type\":\"World\",\n\t\t\t\"levels\":{\n\t\t\t\t{\n"
                               "\t\t\t\t\t\"type\":\"LevelProgress\",\n\t\t\t\t\t\"ID\":\"Forest_1\",\n"
                               "\t\t\t\t\t\"score\":\"90\"\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}");
    auto progress = PlayerData::levelProgress();
    EXPECT_FALSE(progress->GetWorldPropgress("Meadow", false));
    EXPECT_EQ(progress->GetWorldPropgress("Forest", false)->GetBestScore("Forest_1"), 90);
    EXPECT_TRUE(log.Mentions("No.Such.Type"));
}

TEST_F(PlayerDataTest, AForcedImportReadsOnlyTheKeysItHolds) {
    FillModules();
    auto before = PlayerData::GetRawData();
    PlayerData::RawData data;
    data.Set("inventory", " {\n\t\"counts\":{\n\t\t\"Coin\":\"7\"\n\t}\n}");
    data.Set("lifesystemdata", " {\n\t\"count\":\"2\"\n}");
    data.Set("unknownmodule", " {\n\t\"x\":\"1\"\n}");
    // Written out before the import, so the dirty marks checked below come from the import and not
    // from the filling.
    container->Flush();
    PlayerData::SetRawData(data, true);
    // The counts are replaced, not merged: the fill left Coin 250 and Hammer 0, the text holds
    // Coin 7, and Hammer is gone afterwards.
    EXPECT_EQ(PlayerData::inventory()->counts.Keys(), std::vector<std::string>{"Coin"});
    EXPECT_EQ(PlayerData::inventory()->counts.At("Coin"), 7);
    EXPECT_EQ(PlayerData::life()->count, 2);
    // Keys the text leaves out keep their values, and the modules outside the map stay as they were.
    EXPECT_TRUE(PlayerData::life()->lifeLock);
    auto after = PlayerData::GetRawData();
    for (const char* key : {"datainfo", "levelprogressmodule", "storedata"})
        EXPECT_EQ(after.At(key), before.At(key)) << key;
    EXPECT_TRUE(PlayerData::inventory()->IsDirty());
    EXPECT_TRUE(PlayerData::life()->IsDirty());
    EXPECT_FALSE(PlayerData::store()->IsDirty());
    EXPECT_FALSE(container->Has("unknownmodule"));
}

// The remote copy holds player info, so the conflict rule decides which set is applied.
TEST_F(PlayerDataTest, TheConflictRuleChoosesBetweenCloudAndLocal) {
    const DateTime earlier = DateTime::FromDate(2024, 1, 1), later = DateTime::FromDate(2024, 6, 1);
    struct Case {
        const char* what;
        DateTime local;
        DateTime cloud;
        bool sameContent;
        const char* winner;
    };
    for (const Case& c : {Case{"zero local time", {}, earlier, false, "cloud"},
                          Case{"same but the player info", later, earlier, true, "cloud"},
                          Case{"later local", later, earlier, false, "local"},
                          Case{"later cloud", earlier, later, false, "cloud"},
                          Case{"same time", earlier, earlier, false, "cloud"}}) {
        SCOPED_TRACE(c.what);
        // Runs the fixture's set-up again, so each case gets a newly loaded container without the
        // times and coins of the case before.
        SetUp();
        PlayerData::info()->lastSaveTime = c.local;
        PlayerData::inventory()->counts.Set("Coin", 100);
        auto cloudInfo = std::make_shared<PlayerData::DataInfo>();
        cloudInfo->lastSaveTime = c.cloud;
        Kovrel::Store::Inventory cloudInventory;
        // Coin tells the sets apart: 100 is local, 300 is the cloud's. With sameContent both hold
        // 100 and only the player info differs.
        cloudInventory.counts.Set("Coin", c.sameContent ? 100 : 300);
        // A whole remote copy: the local texts with the cloud's player info and inventory.
        PlayerData::RawData data = PlayerData::GetRawData();
        data.Set("datainfo", Serializator::ToRaw(cloudInfo.get()));
        data.Set("inventory", Serializator::ToRaw(&cloudInventory));
        PlayerData::SetRawData(data, false);
        // Time and coins are both checked because neither is enough alone. In the same time case
        // only the 300 coins show that the cloud was applied; in the same content case only the
        // earlier time does.
        bool cloudWon = PlayerData::info()->lastSaveTime == c.cloud;
        EXPECT_EQ(cloudWon ? "cloud" : "local", std::string(c.winner));
        EXPECT_EQ(PlayerData::inventory()->counts.At("Coin"), cloudWon && !c.sameContent ? 300 : 100);
        // Applying a set is an import: its modules are marked for the next write.
        EXPECT_TRUE(PlayerData::inventory()->IsDirty());
    }
}

// With a life system the cloud's lives are brought up to date before the sets are compared:
// recovered, they equal the local lives, so the sets are the same and the cloud's is applied
// although the local save is later. A zero local time applies the cloud at once, without that step.
TEST_F(PlayerDataTest, TheCloudLivesAreBroughtUpToDateBeforeTheSetsAreCompared) {
    const DateTime earlier = DateTime::FromDate(2024, 1, 1), later = DateTime::FromDate(2024, 6, 1);
    for (bool zeroLocal : {false, true}) {
        SCOPED_TRACE(zeroLocal ? "zero local time" : "later local");
        SetUp();
        int normalised = 0;
        // Raises the cloud's 2 lives to the local 5 and counts its calls, so the test sees whether
        // the step ran.
        PlayerData::normalizeCloudLives = [&normalised](Kovrel::Features::LifeSystemData& cloud) {
            ++normalised;
            cloud.count = 5;
        };
        PlayerData::info()->lastSaveTime = zeroLocal ? DateTime{} : later;
        PlayerData::life()->count = 5;
        PlayerData::DataInfo cloudInfo;
        cloudInfo.lastSaveTime = earlier;
        Kovrel::Features::LifeSystemData cloudLives;
        cloudLives.count = 2;
        PlayerData::RawData data = PlayerData::GetRawData();
        data.Set("datainfo", Serializator::ToRaw(&cloudInfo));
        data.Set("lifesystemdata", Serializator::ToRaw(&cloudLives));
        PlayerData::SetRawData(data, false);
        EXPECT_EQ(normalised, zeroLocal ? 0 : 1);
        EXPECT_EQ(PlayerData::info()->lastSaveTime, earlier);
        // A count of 5 could come from either side, so the time above is what proves the cloud was
        // applied. With a zero local time the cloud's 2 arrives unchanged.
        EXPECT_EQ(PlayerData::life()->count, zeroLocal ? 2 : 5);
        // The hook refers to normalised, which ends with this pass of the loop, so it has to be
        // removed first.
        PlayerData::normalizeCloudLives = nullptr;
    }
}

TEST_F(PlayerDataTest, SetsAreTheSameWhateverTheirOrderAndPlayerInfo) {
    auto a = std::make_shared<Kovrel::Store::Inventory>();
    auto b = std::make_shared<Kovrel::Store::Inventory>();
    auto lives = std::make_shared<Kovrel::Features::LifeSystemData>();
    auto info = std::make_shared<PlayerData::DataInfo>();
    info->lastSaveTime = DateTime::FromDate(2020, 2, 2);
    // a and b are separate empty objects, so they match by content. The second set has another
    // order and player info the first lacks, and neither counts as a difference.
    EXPECT_TRUE(PlayerData::IsTheSame({a, lives}, {lives, b, info}));
    b->counts.Set("Coin", 1);
    EXPECT_FALSE(PlayerData::IsTheSame({a, lives}, {lives, b}));
    EXPECT_FALSE(PlayerData::IsTheSame({a, lives}, {a}));
}

TEST_F(PlayerDataTest, ClearEmptiesTheContainerForTheNextWrite) {
    FillModules();
    PlayerData::SetDirty();
    ASSERT_TRUE(container->Flush());
    PlayerData::Clear();
    EXPECT_TRUE(container->Keys().empty());
    // The file still holds the modules from the first flush, so the reopened container is empty
    // only if the clearing itself gets written.
    ASSERT_TRUE(container->Flush());
    EXPECT_TRUE(Reopen()->Keys().empty());
    // Asking for a module after the clearing gives one with its starting values; the filled count
    // was 4.
    EXPECT_EQ(PlayerData::life()->count, -1);
}

} // namespace
