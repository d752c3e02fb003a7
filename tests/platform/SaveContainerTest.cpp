/*
 * Saves small modules to real files in a temporary folder and reads them back with a new
 * container, which stands for the next run of the game. Between such runs the tests damage or
 * replace the main file or its backup, then check which source the next load takes and what is set
 * aside under a .bad name. Changes reach the disk in a fixed order: load, change a module, mark it
 * dirty, then flush directly or through the frame loop.
 */
#include "platform/AtomicFile.h"
#include "platform/FrameLoop.h"
#include "platform/SaveContainer.h"
#include "platform/SealedText.h"
#include "platform/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/PlatformTestTypes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Platform::AtomicFile;
using Platform::SaveContainer;
using Platform::SealedText;
using PindlewoodTests::LogCapture;
using PindlewoodTests::TempFolder;
using PindlewoodTests::TestCounterModule;
using PindlewoodTests::TestListModule;

// Open gives its containers no key, so this has to equal the one a container of store Player uses
// by default; otherwise the helpers could neither plant a file nor read one.
const std::string Key = "Pindlewood save container Player";

class SaveContainerTest : public ::testing::Test {
protected:
    void SetUp() override { PindlewoodTests::RegisterPlatformTestTypes(); }

    // Loads at once because Flush refuses to write before Load. A second call in one test shows
    // what reached the disk, not what the first container holds in memory.
    std::unique_ptr<SaveContainer> Open() {
        auto container = std::make_unique<SaveContainer>("Player", SaveContainer::Options{folder.Path(), {}});
        container->Load();
        return container;
    }
    // Saves a container whose counter holds the value.
    void SaveValue(int value) {
        // Loading first lets a good existing save become the backup on the write: SaveValue(1)
        // then SaveValue(2) leaves 2 in Player.sav and 1 in Player.sav.backup.
        auto container = Open();
        auto counter = container->Get<TestCounterModule>();
        counter->value = value;
        counter->SetDirty();
        ASSERT_TRUE(container->Flush());
    }
    int LoadedValue() { return Open()->Get<TestCounterModule>()->value; }
    std::string FileText(const fs::path& path) { return SealedText::Open(*AtomicFile::Read(path), Key).text.value_or(""); }
    void WriteSealed(const fs::path& path, const std::string& text) {
        ASSERT_TRUE(AtomicFile::Write(path, SealedText::Seal(text, Key)));
    }
    void Damage(const fs::path& path) {
        auto bytes = *AtomicFile::Read(path);
        // One flipped bit keeps the length, so a check of the size alone would miss it. The file
        // must not be empty, and a second call on the same bytes would undo the first.
        bytes[bytes.size() / 2] ^= 0x01;
        ASSERT_TRUE(AtomicFile::Write(path, bytes));
    }
    bool Exists(const std::string& name) { return fs::exists(folder / name); }

    TempFolder folder;
};

TEST_F(SaveContainerTest, StoredTextHoldsEachModuleAsItsOwnDocument) {
    auto container = Open();
    EXPECT_EQ(container->LoadedFrom(), SaveContainer::Source::Fresh);
    auto counter = container->Get<TestCounterModule>();
    counter->value = 7;
    counter->note = "say \"hi\"";
    container->Get<TestListModule>()->names = {"a"};
    EXPECT_EQ(container->Keys(), (std::vector<std::string>{"testcountermodule", "testlistmodule"}));
    // Each module's document is a quoted string inside the container's text, so its quotes are
    // escaped once more: the note's "hi" is \"hi\" in the module's document and \\\"hi\\\" here.
    EXPECT_EQ(container->ToText(),
              " {\n\t\"store\":\"Player\",\n\t\"modules\":{\n"
              "\t\t\"testcountermodule\":\" {\n\t\\\"type\\\":\\\"PindlewoodTests.TestCounterModule\\\",\n"
              "\t\\\"value\\\":\\\"7\\\",\n\t\\\"note\\\":\\\"say \\\\\\\"hi\\\\\\\"\\\"\n}\",\n"
              "\t\t\"testlistmodule\":\" {\n\t\\\"type\\\":\\\"PindlewoodTests.TestListModule\\\",\n"
              "\t\\\"names\\\":{\n\t\t\\\"a\\\"\n\t}\n}\"\n\t}\n}");
    // The list is not marked dirty, yet the second container finds its names: a module with no
    // stored text so far goes out along with the dirty one.
    counter->SetDirty();
    ASSERT_TRUE(container->Flush());

    auto again = Open();
    EXPECT_EQ(again->LoadedFrom(), SaveContainer::Source::Main);
    EXPECT_EQ(again->Get<TestCounterModule>()->note, "say \"hi\"");
    EXPECT_EQ(again->Get<TestListModule>()->names, std::vector<std::string>{"a"});
    EXPECT_EQ(again->ToText(), container->ToText());
}

// A module this run never marks dirty, or never asks for, goes back exactly as it was read: an
// unknown module of a later version, and a module written by hand in another layout.
TEST_F(SaveContainerTest, ModulesNotMarkedDirtyAreWrittenBackByteForByte) {
    const std::string handWritten = "{ \"type\": \"PindlewoodTests.TestListModule\" , names:{ x , \"y\" } }";
    const std::string future = " {\n\t\"type\":\"Later.Module\",\n\t\"what\":\"ever\"\n}";
    // Embeds a module's text as the container does, so the result can be searched for in the
    // written file: a"b becomes "a\"b".
    auto quote = [](std::string text) {
        std::string quoted;
        for (char c : text) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        return "\"" + quoted + "\"";
    };
    WriteSealed(folder / "Player.sav", " {\n\t\"store\":\"Player\",\n\t\"modules\":{\n\t\t\"futuremodule\":" + quote(future) +
                                           ",\n\t\t\"testlistmodule\":" + quote(handWritten) + "\n\t}\n}");
    auto container = Open();
    // Asking for the module parses its text but does not count as a change, so the flush still
    // writes the original text.
    EXPECT_EQ(container->Get<TestListModule>()->names, (std::vector<std::string>{"x", "y"}));
    auto counter = container->Get<TestCounterModule>();
    counter->value = 3;
    counter->SetDirty();
    ASSERT_TRUE(container->Flush());

    std::string written = FileText(folder / "Player.sav");
    EXPECT_NE(written.find(quote(future)), std::string::npos) << written;
    EXPECT_NE(written.find(quote(handWritten)), std::string::npos) << written;
    // Modules read from the file keep their places, and the one added in this run comes last.
    EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"futuremodule", "testlistmodule", "testcountermodule"}));

    // Once marked dirty, a module is written from what it holds.
    auto list = container->Get<TestListModule>();
    // Nothing in the list has changed; the mark alone makes the flush replace the hand-written
    // layout, while the names survive.
    list->SetDirty();
    ASSERT_TRUE(container->Flush());
    EXPECT_EQ(FileText(folder / "Player.sav").find(quote(handWritten)), std::string::npos);
    EXPECT_EQ(Open()->Get<TestListModule>()->names, (std::vector<std::string>{"x", "y"}));
}

TEST_F(SaveContainerTest, ABadEntryIsSkippedAndTheOthersKept) {
    // The list entry is a nested object where a quoted text is expected. The counter's text names
    // no type, but asking for it by its class is enough to read it.
    WriteSealed(folder / "Player.sav",
                " {\n\t\"store\":\"Player\",\n\t\"modules\":{\n\t\t\"testlistmodule\":{\n\t\t\t\"names\":\"x\"\n\t\t},\n"
                "\t\t\"testcountermodule\":\" {\\\"value\\\":\\\"41\\\",\\\"note\\\":\\\"kept\\\"}\"\n\t}\n}");
    LogCapture log;
    auto container = Open();
    EXPECT_EQ(container->LoadedFrom(), SaveContainer::Source::Main);
    EXPECT_TRUE(log.Mentions("not a module text"));
    EXPECT_EQ(container->Keys(), std::vector<std::string>{"testcountermodule"});
    EXPECT_EQ(container->Get<TestCounterModule>()->value, 41);
    EXPECT_EQ(container->Get<TestCounterModule>()->note, "kept");
}

TEST_F(SaveContainerTest, ADamagedMainGivesWayToTheBackupAndIsSetAside) {
    SaveValue(1);
    SaveValue(2);
    // The first write of the second run kept the first run's save as the backup.
    EXPECT_EQ(Open()->Get<TestCounterModule>()->value, 2);
    Damage(folder / "Player.sav");
    LogCapture log;
    auto container = Open();
    EXPECT_EQ(container->LoadedFrom(), SaveContainer::Source::Backup);
    EXPECT_EQ(container->Get<TestCounterModule>()->value, 1);
    EXPECT_TRUE(log.Mentions("Player.sav is damaged"));
    EXPECT_TRUE(Exists("Player.sav.bad"));
    // The damaged file is moved, not copied, so there is no main file until the next flush.
    EXPECT_FALSE(Exists("Player.sav"));

    // The backup that saved the player stays the backup: only a main file that read whole
    // becomes one.
    auto counter = container->Get<TestCounterModule>();
    counter->value = 3;
    counter->SetDirty();
    ASSERT_TRUE(container->Flush());
    EXPECT_EQ(LoadedValue(), 3);
    Damage(folder / "Player.sav");
    EXPECT_EQ(LoadedValue(), 1);
    // The plain .bad name is still taken by the first damaged file, so the second one gets a
    // number and both are kept.
    EXPECT_TRUE(Exists("Player.sav.bad2"));
}

TEST_F(SaveContainerTest, ADamagedBackupIsSetAsideBeforeAnythingReplacesIt) {
    SaveValue(1);
    SaveValue(2);
    Damage(folder / "Player.sav.backup");
    const auto damaged = *AtomicFile::Read(folder / "Player.sav.backup");
    LogCapture log;
    auto container = Open();
    EXPECT_EQ(container->LoadedFrom(), SaveContainer::Source::Main);
    EXPECT_EQ(container->Get<TestCounterModule>()->value, 2);
    EXPECT_EQ(AtomicFile::Read(folder / "Player.sav.backup.bad"), damaged);
    // The value stays the same; the mark alone makes Flush write, and that write turns the good
    // main file into a new backup.
    container->Get<TestCounterModule>()->SetDirty();
    ASSERT_TRUE(container->Flush());
    EXPECT_EQ(AtomicFile::Read(folder / "Player.sav.backup.bad"), damaged);
    EXPECT_EQ(SealedText::Open(*AtomicFile::Read(folder / "Player.sav.backup"), Key).text.has_value(), true);
}

TEST_F(SaveContainerTest, NeitherFileWholeStartsFreshAndSaysSo) {
    SaveValue(1);
    SaveValue(2);
    Damage(folder / "Player.sav");
    ASSERT_TRUE(AtomicFile::Write(folder / "Player.sav.backup", "not a save"));
    LogCapture log;
    auto container = Open();
    EXPECT_EQ(container->LoadedFrom(), SaveContainer::Source::Fresh);
    EXPECT_TRUE(container->Keys().empty());
    // A fresh start is not itself a change, so a run that marks nothing has nothing to write.
    EXPECT_FALSE(container->IsDirty());
    EXPECT_TRUE(log.Mentions("neither the save nor its backup reads whole; a fresh start"));
    EXPECT_TRUE(Exists("Player.sav.bad"));
    EXPECT_TRUE(Exists("Player.sav.backup.bad"));
    EXPECT_EQ(AtomicFile::Read(folder / "Player.sav.backup.bad"), "not a save");
}

TEST_F(SaveContainerTest, ItWritesNothingBeforeLoadingNorOverAFileThatCannotBeSetAside) {
    SaveValue(5);
    SaveContainer unloaded("Player", SaveContainer::Options{folder.Path(), {}});
    unloaded.Get<TestCounterModule>()->SetDirty();
    EXPECT_FALSE(unloaded.Flush());
    EXPECT_EQ(LoadedValue(), 5);

    // Every name a damaged file could be set aside under is taken.
    Damage(folder / "Player.sav");
    const auto damaged = *AtomicFile::Read(folder / "Player.sav");
    // Takes .bad, which has no number, then .bad2 up to .bad999. Each temporary stream creates an
    // empty file and closes it at once.
    for (int i = 1; i < 1000; ++i)
        std::ofstream(folder / ("Player.sav.bad" + (i == 1 ? std::string() : std::to_string(i))));
    LogCapture log;
    auto container = Open();
    // With no free name the damaged file stays in place, and the container refuses to write for
    // this run instead of replacing it.
    EXPECT_FALSE(container->CanWrite());
    container->Get<TestCounterModule>()->SetDirty();
    EXPECT_FALSE(container->Flush());
    EXPECT_EQ(AtomicFile::Read(folder / "Player.sav"), damaged);
    EXPECT_TRUE(log.Mentions("nothing is saved this run"));
}

TEST_F(SaveContainerTest, AFileOfAnotherStoreOrKeyDoesNotRead) {
    // Sealed with the right key but naming another store, so it unseals and is then refused for
    // its contents.
    WriteSealed(folder / "Player.sav", " {\n\t\"store\":\"GameSettings\",\n\t\"modules\":{\n\t\t\n\t}\n}");
    LogCapture log;
    EXPECT_EQ(Open()->LoadedFrom(), SaveContainer::Source::Fresh);
    EXPECT_TRUE(log.Mentions("does not hold this store's document"));

    // This container writes Player.sav under its own key; the next Open uses the default key,
    // cannot unseal the file and starts fresh.
    SaveContainer other("Player", SaveContainer::Options{folder.Path(), "another key"});
    other.Load();
    other.Get<TestCounterModule>()->SetDirty();
    ASSERT_TRUE(other.Flush());
    EXPECT_EQ(Open()->LoadedFrom(), SaveContainer::Source::Fresh);
}

// The game's own stores write at the end of a frame in which something was marked dirty, and
// only then.
TEST_F(SaveContainerTest, TheFrameLoopWritesWhatIsDirtyAtTheEndOfTheFrame) {
    auto container = std::shared_ptr<SaveContainer>(Open());
    SaveContainer::SetMain(container);
    auto settings = std::make_shared<Platform::SettingsStore>(folder / "Data");
    settings->Load("SettingsKeyOfTwentyC");
    Platform::SettingsStore::SetMain(settings);
    std::vector<std::string> written;
    // Recording a single step of the atomic write gives one entry per file written.
    AtomicFile::SetStepHook([&](AtomicFile::Step step, const fs::path& path) {
        if (step == AtomicFile::Step::FolderSynced)
            written.push_back(path.filename().string());
    });
    Platform::FrameLoop::Step();
    EXPECT_TRUE(written.empty());
    container->Get<TestCounterModule>()->SetDirty();
    settings->SetString("priceValue.x", "0.99");
    EXPECT_TRUE(written.empty());
    Platform::FrameLoop::Step();
    EXPECT_EQ(written, (std::vector<std::string>{"Player.sav", "GameSettings.ks"}));
    Platform::FrameLoop::Step();
    EXPECT_EQ(written.size(), 2u);
    settings->SetString("priceValue.x", "1.09");
    Platform::FrameLoop::Quit();
    EXPECT_EQ(written.back(), "GameSettings.ks");
    // The hook refers to the local vector and would outlive it. Left in place, it would make a
    // later write in this process push into a dead vector.
    AtomicFile::SetStepHook({});
    SaveContainer::SetMain(nullptr);
    Platform::SettingsStore::SetMain(nullptr);
}

} // namespace
