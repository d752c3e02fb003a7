/*
 * These tests check how files are replaced, read and set aside, and where the player's own data is
 * kept. They work on real files in a TempFolder and look at the results from outside, through the
 * folder's listing and the permission bits. The step hook, the data root and the environment
 * variables are shared by the process, so a test or its fixture puts back what it changes.
 * Failures are expected as false or empty results, often with a log message, and not as
 * exceptions.
 */
#include "platform/AtomicFile.h"
#include "platform/PersistentData.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Platform::AtomicFile;
using Platform::PersistentData;
using PindlewoodTests::LogCapture;
using PindlewoodTests::TempFolder;

// A directory is listed in no fixed order, so the names are sorted to make comparison with a
// written list possible.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps only the permission bits and drops the file type. The struct starts zeroed, so a path that
// cannot be examined gives 0, which matches none of the expected modes.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(AtomicFileTest, WritesReplacesAndLeavesNoTemporaryFile) {
    TempFolder folder;
    auto path = folder / "save.ks";
    std::vector<AtomicFile::Step> steps;
    // The hook keeps references to this test's variables, so it has to be removed before they go
    // out of scope.
    AtomicFile::SetStepHook([&](AtomicFile::Step step, const fs::path& target) {
        EXPECT_EQ(target, path);
        steps.push_back(step);
    });
    EXPECT_TRUE(AtomicFile::Write(path, "first"));
    // Removed before the second write as well, otherwise the recorded steps would appear twice.
    AtomicFile::SetStepHook({});
    // The length of 7 keeps the null inside the text: 2 characters, the null and 4 more. Reading
    // it back shows that contents are not cut at a null.
    EXPECT_TRUE(AtomicFile::Write(path, std::string("se\0cond", 7), 0600));
    EXPECT_EQ(AtomicFile::Read(path), std::string("se\0cond", 7));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"save.ks"});
    // The data is synced before the rename, so after a crash the name leads to either the old
    // contents or the complete new ones. Syncing the folder last makes the rename itself lasting.
    EXPECT_EQ(steps, (std::vector<AtomicFile::Step>{AtomicFile::Step::TempCreated, AtomicFile::Step::DataWritten,
                                                     AtomicFile::Step::DataSynced, AtomicFile::Step::Renamed,
                                                     AtomicFile::Step::FolderSynced}));
}

TEST(AtomicFileTest, AFailedWriteLeavesTheTargetAndReportsWhy) {
    TempFolder folder;
    LogCapture log;
    // Write does not create a missing parent folder. The reason is given twice, in the result's
    // error and in the log.
    auto result = AtomicFile::Write(folder / "missing" / "save.ks", "data");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("save.ks"), std::string::npos);
    EXPECT_TRUE(log.Mentions("save.ks"));

    // A folder in the target's place cannot be replaced by the rename: the temporary file goes.
    fs::create_directory(folder / "taken");
    fs::create_directory(folder / "taken" / "inner");
    EXPECT_FALSE(AtomicFile::Write(folder / "taken", "data"));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"taken"});
}

TEST(AtomicFileTest, ReadRefusesMissingFoldersAndOversizedFiles) {
    TempFolder folder;
    LogCapture log;
    EXPECT_FALSE(AtomicFile::Read(folder / "none"));
    EXPECT_EQ(log.Count(), 0u) << "a missing file is an ordinary first start";
    EXPECT_FALSE(AtomicFile::Read(folder.Path()));
    ASSERT_TRUE(AtomicFile::Write(folder / "big", std::string(100, 'x')));
    // The limit is inclusive: a file of 100 bytes is refused at 99 and read at 100.
    EXPECT_FALSE(AtomicFile::Read(folder / "big", 99));
    EXPECT_TRUE(AtomicFile::Read(folder / "big", 100));
    EXPECT_TRUE(log.Mentions("big"));
}

TEST(AtomicFileTest, SetAsideNeverReplacesAnEarlierFile) {
    TempFolder folder;
    auto path = folder / "save.ks";
    // Each turn moves save.ks away, so the next one writes a fresh file and meets one more taken
    // name: .bad, then .bad2, then .bad3.
    for (const char* contents : {"one", "two", "three"}) {
        ASSERT_TRUE(AtomicFile::Write(path, contents));
        ASSERT_TRUE(AtomicFile::SetAside(path));
    }
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"save.ks.bad", "save.ks.bad2", "save.ks.bad3"}));
    EXPECT_EQ(AtomicFile::Read(folder / "save.ks.bad"), "one");
    EXPECT_EQ(AtomicFile::Read(folder / "save.ks.bad3"), "three");
    LogCapture log;
    // The last turn has already moved the file, so there is nothing left to set aside.
    EXPECT_FALSE(AtomicFile::SetAside(path));
}

// Reads both environment variables while the fixture is constructed, before the test body can
// change them, and restores them with the data root in TearDown. Without this, later tests would
// look for the player's data under the paths made up here.
class PersistentDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        RestoreVariable("XDG_DATA_HOME", xdg);
        RestoreVariable("HOME", home);
        PersistentData::ResetRoot();
    }
    // A variable that was not set is removed again rather than set to an empty text.
    static void RestoreVariable(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    static std::optional<std::string> Variable(const char* name) {
        // The value is copied at once, because a later setenv may invalidate the pointer that
        // getenv returned.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::optional<std::string> xdg = Variable("XDG_DATA_HOME"), home = Variable("HOME");
};

TEST_F(PersistentDataTest, DefaultRootFollowsTheEnvironment) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PersistentData::DefaultRoot(), fs::path("/data/xdg/pindlewood"));
    // A relative or empty XDG_DATA_HOME does not count.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(PersistentData::DefaultRoot(), fs::path("/home/player/.local/share/pindlewood"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PersistentData::DefaultRoot(), fs::path("/home/player/.local/share/pindlewood"));
}

TEST_F(PersistentDataTest, PathsStayInsideAndFoldersAreThePlayersOwn) {
    TempFolder folder;
    // This folder does not exist yet; the paths can be formed first, and EnsureFolder below
    // creates it.
    PersistentData::SetRoot(folder / "pindlewood");
    EXPECT_EQ(PersistentData::PathOf("Data", "GameSettings.ks"), folder / "pindlewood" / "Data" / "GameSettings.ks");
    // An empty folder name stands for the root itself, but an empty file name is refused below.
    EXPECT_EQ(PersistentData::PathOf("", "Player.sav"), folder / "pindlewood" / "Player.sav");
    {
        LogCapture log;
        // The pairs climb out through the folder, climb out through the file, name an absolute
        // folder, leave the file empty, and name an absolute file.
        for (auto [dir, file] : {std::pair{"..", "x"}, std::pair{"Data", "../x"}, std::pair{"/etc", "x"},
                                 std::pair{"Data", ""}, std::pair{"", "/abs"}}) {
            SCOPED_TRACE(std::string(dir) + "|" + file);
            EXPECT_FALSE(PersistentData::PathOf(dir, file));
        }
        EXPECT_FALSE(PersistentData::EnsureFolder("../outside"));
        EXPECT_TRUE(log.Mentions("refuses"));
    }
    // Gives the existing parent a known mode, so the check below can tell that it was left alone
    // while the two new folders got 0700.
    fs::permissions(folder.Path(), fs::perms(0755));
    EXPECT_TRUE(PersistentData::EnsureFolder("Data"));
    EXPECT_TRUE(fs::is_directory(folder / "pindlewood" / "Data"));
    EXPECT_EQ(ModeOf(folder / "pindlewood"), 0700u);
    EXPECT_EQ(ModeOf(folder / "pindlewood" / "Data"), 0700u);
    EXPECT_EQ(ModeOf(folder.Path()), 0755u) << "a folder that existed keeps its mode";
    // Asking for a folder that already exists is a success.
    EXPECT_TRUE(PersistentData::EnsureFolder("Data"));
}

} // namespace
