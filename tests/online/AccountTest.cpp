/*
 * Checks how Account writes the token, the profile and the picture to disk, reads them back and
 * removes them. Each test works in its own temporary folder with test pass phrases, and most begin
 * with SignInAndSave, which fills the static account and writes its three files. Calling Reset
 * between saving and loading is what makes a later check speak for the files and not for memory.
 * The tests also fix which failures delete files and which leave them alone.
 */
#include "online/Account.h"
#include "online/EncryptionExtensions.h"
#include "online/OnlineSettings.h"
#include "platform/AtomicFile.h"
#include "platform/PersistentData.h"
#include "tests/online/OnlineFixture.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

using Nuvra::Core::Security::EncryptedType;
using Nuvra::Core::Security::EncryptionExtensions;

// The folder is a member, so it exists before SetUp and outlasts TearDown. The data root therefore
// never points at a folder that is already gone while a test runs.
class AccountFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::PersistentData::SetRoot(folder.Path());
        // The pass phrases for the files come from these settings. While none are in use, the load
        // calls leave the account and its files as they are.
        OnlineSettings::Use(OnlineTests::TestSettings("https://games.example.org"));
        Account::Reset();
    }
    void TearDown() override {
        Account::Reset();
        OnlineSettings::Use(std::nullopt);
        Platform::PersistentData::ResetRoot();
    }

    // Keeps the nine permission bits, so a file that its owner alone may read and write gives
    // 0600. The struct starts zeroed, so a path that can't be read gives 0 and fails the
    // comparison.
    static unsigned Mode(const std::filesystem::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }

    // A signed-in account with a picture, written to its files.
    static void SignInAndSave() {
        Account::SetToken("tok-1");
        Account::SaveToken();
        Profile profile;
        profile.Id = "7";
        // The accented letter lies outside ASCII on purpose, so the round trip shows whether such
        // a name comes back whole.
        profile.FullName = "Ren\u00e9e Terrorbyte";
        profile.Email = "renee@example.org";
        profile.ProfileURL = "https://img.example.org/p.png";
        profile.Gender = 2;
        profile.IsVerifiedEmail = 1;
        profile.CreatedAt = *JsonFields::ParseDateTime("2024-01-02T03:04:05Z");
        Account::SetProfile(profile);
        Account::SetGoogleData("renee@gmail.example", "g-77");
        Account::SetFacebookData("fb-9", "Renee", "fb-token");
        // The setter takes an id, a name and a token but no mail address, so the address is set
        // directly.
        Account::FacebookProfile.FacebookEmail = "renee@fb.example";
        Account::SetAppleData("apple-3", "nonce");
        Account::AppleProfile.Connected = true;
        auto picture = std::make_shared<Platform::PngImage>();
        picture->width = 2;
        picture->height = 1;
        // Two pixels of four bytes each, one opaque red and one half-transparent blue, so a lost
        // alpha channel or swapped colours would show.
        picture->pixels = {255, 0, 0, 255, 0, 0, 255, 128};
        // The picture is placed in memory after the profile is set, and SaveProfile then writes it
        // to its own file next to the profile's.
        Account::UserProfile.ProfilePicture = picture;
        Account::SaveProfile();
    }

    PindlewoodTests::TempFolder folder;
};

} // namespace

TEST_F(AccountFiles, RoundTripKeepsEverythingOwnerOnly) {
    SignInAndSave();
    for (auto path : {Account::SecretPath(), Account::ProfilePath(), Account::ProfilePicturePath()}) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(Mode(path), 0600u) << path;
    }
    // The profile file escapes what ASCII cannot hold, so the name survives the cipher.
    auto stored = Platform::AtomicFile::Read(Account::ProfilePath());
    // The file is deciphered by hand because a loaded profile has its escapes already resolved and
    // could not show how the name was stored.
    std::string json = EncryptionExtensions::Decrypt<std::string>(*stored, EncryptedType::String, OnlineTests::ProfilePhrase);
    EXPECT_NE(json.find("Ren\\u00e9e"), std::string::npos) << json;
    EXPECT_EQ(json.find("fb-token"), std::string::npos) << "the Facebook token is never written";

    // From here on each value must come from the files, since memory has been emptied.
    Account::Reset();
    Account::LoadToken();
    Account::LoadProfile();
    EXPECT_TRUE(Account::LoggedIn);
    EXPECT_EQ(Account::SecretKey(), "tok-1");
    EXPECT_EQ(Account::UserProfile.FullName, "Ren\u00e9e Terrorbyte");
    EXPECT_EQ(JsonFields::DateTimeText(Account::UserProfile.CreatedAt), "2024-01-02T03:04:05Z");
    // The saved profile set IsVerifiedEmail to 1 and never touched this flag, so loading has to
    // derive it from that number.
    EXPECT_TRUE(Account::UserProfile.EmailVerified);
    EXPECT_EQ(Account::GoogleProfile.GoogleID, "g-77");
    EXPECT_TRUE(Account::GoogleProfile.Connected);
    EXPECT_EQ(Account::FacebookProfile.FacebookName, "Renee");
    EXPECT_FALSE(Account::FacebookProfile.FacebookToken) << "not in the file, so null";
    EXPECT_EQ(Account::AppleProfile.AppleID, "apple-3");
    ASSERT_TRUE(Account::UserProfile.ProfilePicture);
    EXPECT_EQ(Account::UserProfile.ProfilePicture->pixels,
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST_F(AccountFiles, OldFilesWithPlainNonAsciiStillRead) {
    // Files of earlier builds held the name unescaped, so the cipher had turned "é" into "?".
    std::string json = R"({"userprofile":{"id":"7","full_name":"Ren?e","created_at":"0001-01-01T00:00:00"},)"
                       R"("facebookprofile":null,"googleprofile":{"connected":true,"email":"g@x"},"extra":1})";
    // The text also holds a null Facebook part and a key the reader does not know, and neither may
    // stop the rest from loading. No token file exists here, so a profile can be read without one.
    ASSERT_TRUE(Platform::AtomicFile::Write(Account::ProfilePath(),
                                            EncryptionExtensions::EncryptString(json, OnlineTests::ProfilePhrase), 0600u));
    Account::LoadProfile();
    EXPECT_EQ(Account::UserProfile.FullName, "Ren?e");
    EXPECT_EQ(Account::GoogleProfile.Email, "g@x");
}

TEST_F(AccountFiles, TokenThatDoesNotDecipherSignsOutButKeepsTheFiles) {
    SignInAndSave();
    Account::Reset();
    auto settings = OnlineTests::TestSettings("https://games.example.org");
    // The phrase for the token file alone changes. The file on disk is intact but no longer opens,
    // as it would if the settings were changed by mistake, so deleting it would lose a login that
    // the right phrase could still read.
    settings.TokenFilePassPhrase = "Other@Phrase";
    OnlineSettings::Use(settings);
    PindlewoodTests::LogCapture log;
    Account::LoadToken();
    EXPECT_FALSE(Account::LoggedIn);
    EXPECT_EQ(Account::SecretKey(), "");
    EXPECT_TRUE(std::filesystem::exists(Account::SecretPath()));
    EXPECT_TRUE(std::filesystem::exists(Account::ProfilePath()));
    EXPECT_TRUE(std::filesystem::exists(Account::ProfilePicturePath()));
    EXPECT_FALSE(log.Mentions("tok-1")) << "the token is never logged";

    // With online play off nothing is read, nothing signs out, nothing is deleted.
    OnlineSettings::Use(std::nullopt);
    // With no settings there is no phrase to try, which must not be treated like a missing or
    // broken token.
    Account::LoadToken();
    Account::LoadProfile();
    EXPECT_TRUE(std::filesystem::exists(Account::SecretPath()));
}

TEST_F(AccountFiles, MissingTokenFileSignsOut) {
    // A first start: nothing to delete, still signed out.
    Account::LoadToken();
    EXPECT_FALSE(Account::LoggedIn);
    // A profile left without its token goes with the sign-out.
    SignInAndSave();
    // The token file is removed while the account in memory is still signed in. LoadToken must
    // therefore end that sign-in itself, and it takes the profile and the picture along. A token
    // that is there but can't be deciphered leaves them in place.
    std::filesystem::remove(Account::SecretPath());
    Account::LoadToken();
    EXPECT_FALSE(Account::LoggedIn);
    EXPECT_FALSE(std::filesystem::exists(Account::ProfilePath()));
    EXPECT_FALSE(std::filesystem::exists(Account::ProfilePicturePath()));
}

TEST_F(AccountFiles, ClearLoginDeletesFilesAndLeftoversButKeepsWhatStays) {
    SignInAndSave();
    // This name has the form of a temporary file left by an interrupted save. It has to go as
    // well, because it may hold account data, while an unrelated file in the same folder stays.
    std::ofstream(folder / ".userdata.dat.tmp-Ab12Cd") << "half-written";
    std::ofstream(folder / "other.dat") << "not ours";
    Account::ClearLogin();

    EXPECT_FALSE(std::filesystem::exists(Account::SecretPath()));
    EXPECT_FALSE(std::filesystem::exists(Account::ProfilePath()));
    EXPECT_FALSE(std::filesystem::exists(Account::ProfilePicturePath()));
    EXPECT_FALSE(std::filesystem::exists(folder / ".userdata.dat.tmp-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(folder / "other.dat"));
    EXPECT_FALSE(Account::LoggedIn);
    EXPECT_EQ(Account::SecretKey(), "");
    // Clearing works field by field, not by replacing whole records: the name, the picture and the
    // Facebook and Google ids are emptied, while other fields of the same records keep their
    // values.
    EXPECT_EQ(Account::UserProfile.FullName, "");
    EXPECT_FALSE(Account::UserProfile.ProfilePicture);
    EXPECT_EQ(Account::FacebookProfile.FacebookID, "");
    EXPECT_EQ(Account::GoogleProfile.GoogleID, "");
    // What a sign-out keeps.
    EXPECT_EQ(JsonFields::DateTimeText(Account::UserProfile.CreatedAt), "2024-01-02T03:04:05Z");
    EXPECT_EQ(Account::UserProfile.Gender, 2);
    EXPECT_EQ(Account::UserProfile.IsVerifiedEmail, 1);
    EXPECT_TRUE(Account::UserProfile.EmailVerified);
    EXPECT_EQ(Account::FacebookProfile.FacebookEmail, "renee@fb.example");
    // The token stays in memory after the sign-out, although it is never part of the saved
    // profile.
    EXPECT_EQ(Account::FacebookProfile.FacebookToken, "fb-token");
    EXPECT_TRUE(Account::GoogleProfile.Connected);
    EXPECT_TRUE(Account::AppleProfile.Connected);
    EXPECT_EQ(Account::AppleProfile.AppleID, "apple-3");
}

TEST_F(AccountFiles, LinkedIdentitySettersKeepWhatTheyAreNotGiven) {
    Account::GoogleProfile.Email = "kept@x";
    // An empty text means "not given", so the address known before stays. The id is still stored
    // and the identity counts as connected.
    Account::SetGoogleData("", "g-1");
    EXPECT_EQ(Account::GoogleProfile.Email, "kept@x");
    EXPECT_TRUE(Account::GoogleProfile.Connected);
    Account::FacebookProfile.FacebookName = "Kept";
    Account::SetFacebookData("fb", "", "t");
    EXPECT_EQ(Account::FacebookProfile.FacebookName, "Kept");

    // A null picture drops it in memory and leaves the file.
    SignInAndSave();
    // The picture's bytes are read before the call, so the comparison below would notice a
    // rewritten file as well as a deleted one.
    auto before = Platform::AtomicFile::Read(Account::ProfilePicturePath());
    Account::SetProfilePicture(nullptr);
    EXPECT_FALSE(Account::UserProfile.ProfilePicture);
    EXPECT_EQ(Platform::AtomicFile::Read(Account::ProfilePicturePath()), before);
}

TEST_F(AccountFiles, WriteErrorsGoToTheCaller) {
    std::ofstream(folder / "file-in-the-way") << "a file where a folder should be";
    // A folder can't be created beneath a plain file, so each save must fail, whatever rights the
    // user running the test has.
    Platform::PersistentData::SetRoot(folder / "file-in-the-way" / "data");
    PindlewoodTests::LogCapture log;
    Account::SetToken("t");
    // Account throws and leaves the decision to its caller. The controller's login, for one, logs
    // the failure and keeps the player signed in.
    EXPECT_THROW(Account::SaveToken(), Account::FileError);
    EXPECT_THROW(Account::SaveProfile(), Account::FileError);
}
