/*
 * Writes small settings files into a temporary folder, loads them, and checks both what is then in
 * force and what was logged. A good file gives settings and no log line; a bad or missing one
 * gives no settings and exactly one line. Loaded settings are shared by the process, so the test
 * that succeeds in loading clears them at its end. The rule for server addresses is also tested
 * directly, without a file.
 */
#include "online/OnlineSettings.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

// The server ends in a slash and no time-out is given. The first test relies on both: it expects
// the address without the slash and a time-out of 60 seconds.
const char* const goodFile = R"({"server":"https://games.example.org/","transportPassPhrase":"Tr4nsport@01",)"
                             R"("tokenFilePassPhrase":"T0kenFile@02","profileFilePassPhrase":"Pr0fileFile@3"})";

// The temporary stream closes at the end of its statement, so the text is complete before the file
// is loaded. The mode is set by chmod because the mode of a newly created file is cut by the
// umask.
std::filesystem::path WriteFile(const PindlewoodTests::TempFolder& folder, const std::string& text, unsigned mode) {
    auto path = folder / "online.json";
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
    return path;
}

} // namespace

TEST(OnlineSettings, GoodFileIsInForceWithoutItsSecretsInTheLog) {
    PindlewoodTests::TempFolder folder;
    PindlewoodTests::LogCapture log;
    ASSERT_TRUE(OnlineSettings::Load(WriteFile(folder, goodFile, 0600)));
    ASSERT_TRUE(OnlineSettings::Current());
    EXPECT_EQ(OnlineSettings::Current()->ServerAddress, "https://games.example.org");
    EXPECT_EQ(OnlineSettings::Current()->ProfileFilePassPhrase, "Pr0fileFile@3");
    EXPECT_EQ(OnlineSettings::Current()->RequestTimeoutSeconds, 60.0);
    EXPECT_EQ(log.Count(), 0u);
    OnlineSettings::Use(std::nullopt);
}

TEST(OnlineSettings, AnythingWrongTurnsOnlineOffWithOneLine) {
    struct Case {
        const char* name;
        std::string text;
        unsigned mode;
    };
    std::string good = goodFile;
    // Changes the first match in a copy of the good text. If the searched text is not there,
    // replace throws, so a case cannot quietly test the unchanged file.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"readable by the group", good, 0640},
        {"not JSON", "server=https://x", 0600},
        {"a phrase missing", with(R"("tokenFilePassPhrase":"T0kenFile@02",)", ""), 0600},
        {"an empty phrase", with("T0kenFile@02", ""), 0600},
        {"plain http to another host", with("https://games.example.org/", "http://games.example.org"), 0600},
        {"an address with a path", with("https://games.example.org/", "https://games.example.org/api"), 0600},
        {"another scheme", with("https://games.example.org/", "ftp://games.example.org"), 0600},
    };
    // Folder and log are new for each case, so the count of one line belongs to that case alone.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        PindlewoodTests::TempFolder folder;
        PindlewoodTests::LogCapture log;
        EXPECT_FALSE(OnlineSettings::Load(WriteFile(folder, c.text, c.mode)));
        EXPECT_FALSE(OnlineSettings::Current());
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_FALSE(log.Mentions("Tr4nsport@01"));
    }
    PindlewoodTests::TempFolder folder;
    PindlewoodTests::LogCapture log;
    EXPECT_FALSE(OnlineSettings::Load(folder / "missing.json"));
    EXPECT_EQ(log.Count(), 1u);
}

TEST(OnlineSettings, PlainHttpOnlyOnLoopback) {
    std::string error;
    for (const char* good : {"http://127.0.0.1:8080", "http://localhost", "http://[::1]:9", "https://a.example:443"})
        EXPECT_TRUE(OnlineSettings::CheckServerAddress(good, error)) << good;
    // The second address only begins like the loopback address and is another host, so comparing
    // the start of the text would not do. User names in the address and an empty host are refused
    // even with https.
    for (const char* bad : {"http://10.0.0.1", "http://127.0.0.1.evil.example", "https://user@a.example", "https://"})
        EXPECT_FALSE(OnlineSettings::CheckServerAddress(bad, error)) << bad;
}
