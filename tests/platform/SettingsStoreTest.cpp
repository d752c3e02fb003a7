/*
 * Writes settings and preferences to a temporary folder and reads them back through new store
 * objects, so that what is compared has passed through the files. SettingsStore needs a key and
 * writes an enciphered GameSettings.ks, while PreferenceStore is loaded here without one and
 * writes readable text guarded by a digest. Both are loaded before they are saved. A file that
 * does not read is moved to a .bad name and the store starts empty.
 */
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "platform/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/PlatformTestTypes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Platform::AtomicFile;
using Platform::PreferenceStore;
using Platform::SettingsStore;
using PindlewoodTests::LogCapture;
using PindlewoodTests::TempFolder;
using PindlewoodTests::TestCounterModule;

// The key Open uses unless a test passes another one to make the file unreadable.
const std::string Key = "Q7w8E9r0T1y2U3i4O5p6";

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PindlewoodTests::RegisterPlatformTestTypes(); }

    // Each call builds a new store over the same folder, so a second Open sees just what an
    // earlier store flushed.
    std::unique_ptr<SettingsStore> Open(const std::string& key = Key) {
        auto store = std::make_unique<SettingsStore>(folder / "Data");
        store->Load(key);
        return store;
    }

    TempFolder folder;
};

TEST_F(SettingsStoreTest, ModulesAndEntriesComeBackAndOnlyChangesWrite) {
    auto store = Open();
    // Loading from a folder with no settings file is no change, so there is nothing to write yet.
    EXPECT_FALSE(store->IsDirty());
    store->SetString("priceValue.coins_100", "0.99");
    store->SetString("priceCurrency.coins_100", "EUR");
    store->SetInt("launches", 3);
    store->SetFloat("volume", 0.5f);
    // The first Get makes the module and the next must return the same one, since the text below
    // holds the value set here.
    store->Get<TestCounterModule>()->value = 4;
    store->Get<TestCounterModule>()->SetDirty();
    // A module is stored as a text inside the text, which is why its quotes are escaped, under its
    // type name in lower case. Entries keep the order in which they were set: priceValue stands
    // before priceCurrency.
    EXPECT_EQ(store->ToText(),
              " {\n\t\"store\":\"GameSettings\",\n\t\"modules\":{\n\t\t\"testcountermodule\":\" {\n"
              "\t\\\"type\\\":\\\"PindlewoodTests.TestCounterModule\\\",\n\t\\\"value\\\":\\\"4\\\",\n\t\\\"note\\\":\\\"\\\"\n}\"\n\t},\n"
              "\t\"ints\":{\n\t\t\"launches\":\"3\"\n\t},\n\t\"floats\":{\n\t\t\"volume\":\"0.5\"\n\t},\n"
              "\t\"strings\":{\n\t\t\"priceValue.coins_100\":\"0.99\",\n\t\t\"priceCurrency.coins_100\":\"EUR\"\n\t}\n}");
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(fs::exists(folder / "Data" / "GameSettings.ks"));
    EXPECT_FALSE(AtomicFile::Read(folder / "Data" / "GameSettings.ks")->find("EUR") != std::string::npos)
        << "the file is enciphered";

    auto again = Open();
    EXPECT_EQ(again->GetString("priceCurrency.coins_100"), "EUR");
    EXPECT_EQ(again->GetInt("launches"), 3);
    EXPECT_EQ(again->GetFloat("volume"), 0.5f);
    EXPECT_EQ(again->Get<TestCounterModule>()->value, 4);
    // Setting what is already there, or reading with another kind, changes nothing.
    again->SetString("priceCurrency.coins_100", "EUR");
    // The entry exists but holds a string, so the caller's fallback comes back instead of a
    // converted value.
    EXPECT_EQ(again->GetInt("priceCurrency.coins_100", -1), -1);
    // Reading the module above must not mark the store as changed either.
    EXPECT_FALSE(again->IsDirty());
    again->DeleteKey("launches");
    EXPECT_TRUE(again->IsDirty());
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsSetAsideAndTheSettingsStartEmpty) {
    auto store = Open();
    store->SetString("priceValue.x", "1");
    ASSERT_TRUE(store->Flush());
    // The exact bytes of the first store's file, to compare with the copy that is set aside.
    const auto written = *AtomicFile::Read(folder / "Data" / "GameSettings.ks");
    LogCapture log;
    // Another settings key reads the file as damaged: it is kept aside, never written over.
    auto other = Open("Z9y8X7w6V5u4T3s2R1q0");
    EXPECT_FALSE(other->HasKey("priceValue.x"));
    EXPECT_TRUE(log.Mentions("does not read; it starts empty"));
    EXPECT_EQ(AtomicFile::Read(folder / "Data" / "GameSettings.ks.bad"), written);
    other->SetString("priceValue.x", "2");
    // Flushing the new settings must leave the .bad copy as it was, so the old file can still be
    // opened with its own key.
    ASSERT_TRUE(other->Flush());
    EXPECT_EQ(AtomicFile::Read(folder / "Data" / "GameSettings.ks.bad"), written);

    // Nothing is written before the store is loaded.
    SettingsStore unloaded(folder / "Elsewhere");
    unloaded.SetString("a", "b");
    // Writing now could replace settings that were never read. Flush refuses before it even makes
    // the folder.
    EXPECT_FALSE(unloaded.Flush());
    EXPECT_FALSE(fs::exists(folder / "Elsewhere"));
}

TEST_F(SettingsStoreTest, PreferencesArePlainButChecked) {
    {
        PreferenceStore preferences(folder.Path());
        preferences.Load(std::nullopt);
        preferences.SetInt("Score", 1200);
        preferences.SetString("TestScript_ID", "Meadow_2");
        ASSERT_TRUE(preferences.Save());
    }
    auto file = *AtomicFile::Read(folder / "Preferences.ks");
    // The entry can be read in the file as it stands; on a failure the whole file is printed.
    EXPECT_NE(file.find("\"Score\":\"1200\""), std::string::npos) << file;
    PreferenceStore again(folder.Path());
    again.Load(std::nullopt);
    EXPECT_EQ(again.GetInt("Score"), 1200);
    EXPECT_EQ(again.GetString("TestScript_ID"), "Meadow_2");

    // An edit that the digest does not cover is damage.
    file.replace(file.find("1200"), 4, "9999");
    // Four digits replace four digits, so the text keeps its form and length, and the digest is
    // what gives the edit away.
    ASSERT_TRUE(AtomicFile::Write(folder / "Preferences.ks", file));
    LogCapture log;
    PreferenceStore edited(folder.Path());
    edited.Load(std::nullopt);
    // The edited value is not taken over: the store has no Score at all, rather than 9999.
    EXPECT_FALSE(edited.HasKey("Score"));
    EXPECT_TRUE(fs::exists(folder / "Preferences.ks.bad"));
}

} // namespace
