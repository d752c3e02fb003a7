/*
 * Moves the account between the static fields and its files: token and profile are enciphered with
 * pass phrases from OnlineSettings, the picture is stored as plain PNG bytes. Without settings,
 * saving the token or the profile throws and loading returns with nothing changed. Most setters
 * change memory alone, so SaveToken and SaveProfile must follow them if a sign-in is to outlast
 * the run. LoadToken belongs before LoadProfile, since on a missing token file it deletes the
 * files that LoadProfile reads and clears the profile. Write failures reach the caller as
 * FileError, while load failures are logged here.
 */
#include "online/Account.h"

#include "online/EncryptionExtensions.h"
#include "online/OnlineSettings.h"
#include "platform/AtomicFile.h"
#include "platform/PersistentData.h"
#include "utility/KDebug.h"

#include <system_error>

using Nuvra::Core::Security::EncryptedType;
using Nuvra::Core::Security::EncryptionExtensions;

namespace {

constexpr unsigned OwnerOnly = 0600;

// Turns a failed result into a FileError, so the savers need no check of their own and stop at the
// first file that fails.
void Write(const std::filesystem::path& path, std::string_view data) {
    auto result = Platform::AtomicFile::Write(path, data, OwnerOnly);
    if (!result)
        throw Account::FileError(result.error);
}

// The savers call this before EnsureFolder, so with online play off they throw before anything on
// the disk is touched.
const OnlineSettings& SettingsFor(const std::filesystem::path& path) {
    const OnlineSettings* settings = OnlineSettings::Current();
    if (!settings)
        throw Account::FileError("Cannot write " + path.string() + ": online play is off");
    return *settings;
}

// Deletes the file and the temporary files that an interrupted write of it left beside it
// (".{name}.tmp-XXXXXX", as AtomicFile makes them).
void RemoveWithLeftovers(const std::filesystem::path& path) {
    // The error_code overloads report through `error` instead of throwing, so a file that cannot
    // be deleted is logged and the sign-out goes on.
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::remove(path, error))
        Kovrel::KDebug::Log::Error("Cannot delete " + path.string() + ": " + error.message());
    // For "userdata.dat" the prefix is ".userdata.dat.tmp-": it matches ".userdata.dat.tmp-a1B2c3"
    // but neither the file itself nor the leftovers of the other account files.
    std::string prefix = "." + path.filename().string() + ".tmp-";
    std::filesystem::directory_iterator it(path.parent_path(), error), end;
    // A folder that cannot be opened sets `error`, and the body never runs. A failed removal
    // inside the loop does not end the scan, because increment sets `error` anew before the
    // condition reads it.
    for (; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            std::filesystem::remove(it->path(), error);
    }
}

} // namespace

std::filesystem::path Account::PathOf(const std::string& name) {
    return Platform::PersistentData::Root() / name;
}

std::filesystem::path Account::SecretPath() {
    return PathOf(SecretFile);
}

std::filesystem::path Account::ProfilePath() {
    return PathOf(ProfileFile);
}

std::filesystem::path Account::ProfilePicturePath() {
    return PathOf(ProfilePictureFile);
}

// Changes memory only; the token file keeps its old content until SaveToken.
void Account::SetToken(const std::string& token) {
    secretKey = token;
    LoggedIn = true;
}

// A token that was never set is written as the enciphered empty text, not skipped.
void Account::SaveToken() {
    auto path = SecretPath();
    const OnlineSettings& settings = SettingsFor(path);
    Platform::PersistentData::EnsureFolder();
    Write(path, EncryptionExtensions::EncryptString(secretKey.value_or(""), settings.TokenFilePassPhrase));
}

void Account::LoadToken() {
    const OnlineSettings* settings = OnlineSettings::Current();
    if (!settings)
        return;
    auto path = SecretPath();
    std::error_code missing;
    // Missing has to be told apart from unreadable before the read: ClearLogin also deletes the
    // profile and the picture, which a damaged token file must not cause.
    if (!std::filesystem::exists(path, missing)) {
        ClearLogin();
        return;
    }
    auto text = Platform::AtomicFile::Read(path, MaxFileSize);
    try {
        // Thrown into the catch below, so that an unreadable file and one that does not decipher
        // end the same way.
        if (!text)
            throw Account::FileError("it cannot be read");
        secretKey = EncryptionExtensions::Decrypt<std::string>(*text, EncryptedType::String,
                                                               settings->TokenFilePassPhrase);
        LoggedIn = true;
    } catch (const std::exception& error) {
        // Signed out for this run; the files stay for a run with the right pass phrase.
        Kovrel::KDebug::Log::Error("The saved login in " + path.string() + " does not read (" + error.what() +
                                   "); signed out for this run, the account files are kept");
        // Drops the token and the flag only; a profile already in memory stays. The token becomes
        // empty rather than null, and GetToken answers both with the empty text.
        secretKey = std::string();
        LoggedIn = false;
    }
}

// With `loadToken` the call can change more than the token: LoadToken sets LoggedIn and, when the
// file is missing, clears the whole login. LoggedIn itself is not consulted here, only the token.
std::string Account::GetToken(const std::string& message, bool loadToken) {
    if (loadToken)
        LoadToken();
    const OnlineSettings* settings = OnlineSettings::Current();
    if (!secretKey || secretKey->empty() || !settings)
        return std::string();
    // Token "abc" and message "7" give "abc_7", enciphered with the transport pass phrase and not
    // with the one that SaveToken uses for the file.
    return EncryptionExtensions::EncryptString(*secretKey + "_" + message, settings->TransportPassPhrase);
}

// The profile file is written before the picture. If the picture then fails, the exception leaves
// the new "userinfo.dat" in place.
void Account::SaveProfile() {
    auto path = ProfilePath();
    const OnlineSettings& settings = SettingsFor(path);
    // In the dump of this record, the replace handler puts U+FFFD for bytes that are not valid
    // UTF-8, where the default handler would throw and nothing would be saved.
    Json json = AccountSave(UserProfile, FacebookProfile, GoogleProfile, AppleProfile);
    // Escaped to ASCII, since the cipher keeps only ASCII: "\u00e9" survives where "é" would not.
    std::string text = json.dump(-1, ' ', true, Json::error_handler_t::replace);
    Platform::PersistentData::EnsureFolder();
    Write(path, EncryptionExtensions::EncryptString(text, settings.ProfileFilePassPhrase));
    // Hands the profile its own picture back: the field does not change, the call is made for the
    // write to "profile.png".
    if (UserProfile.ProfilePicture)
        SetProfilePicture(UserProfile.ProfilePicture);
}

void Account::LoadProfile() {
    const OnlineSettings* settings = OnlineSettings::Current();
    if (!settings)
        return;
    auto path = ProfilePath();
    try {
        auto text = Platform::AtomicFile::Read(path, MaxFileSize);
        if (!text)
            throw Account::FileError("it is missing or cannot be read");
        std::string plain =
            EncryptionExtensions::Decrypt<std::string>(*text, EncryptedType::String, settings->ProfileFilePassPhrase);
        // Parsed completely before the first setter runs, so a damaged file cannot leave the
        // profile half old and half new.
        AccountSave saved = Json::parse(plain).get<AccountSave>();
        SetProfile(saved.userprofile);
        SetGoogleData(saved.googleprofile);
        SetFacebookData(saved.facebookprofile);
        SetAppleData(saved.appleprofile);
    } catch (const std::exception& error) {
        Kovrel::KDebug::Log::Error("The saved profile in " + path.string() + " does not read: " + error.what());
    }
    // Outside the try block, so the picture still loads when the profile file does not read.
    auto picturePath = ProfilePicturePath();
    std::error_code missing;
    if (std::filesystem::exists(picturePath, missing)) {
        if (auto picture = Platform::PngImage::Load(picturePath)) {
            // Replaces the image inside the shared object, so whoever already holds this pointer,
            // such as a ProfilePictureController, has the new picture without being told.
            if (UserProfile.ProfilePicture)
                *UserProfile.ProfilePicture = std::move(*picture);
            else
                UserProfile.ProfilePicture = std::make_shared<Platform::PngImage>(std::move(*picture));
        }
    }
}

// Leaves ProfilePicture alone, so applying a profile never drops the picture in memory.
void Account::SetProfile(const Profile& data) {
    UserProfile.Id = data.Id;
    UserProfile.FullName = data.FullName;
    UserProfile.Email = data.Email;
    UserProfile.Username = data.Username;
    UserProfile.ProfileURL = data.ProfileURL;
    UserProfile.Active = data.Active;
    UserProfile.CreatedAt = data.CreatedAt;
    UserProfile.Gender = data.Gender;
    UserProfile.GoogleId = data.GoogleId;
    UserProfile.FacebookId = data.FacebookId;
    UserProfile.IsVerifiedEmail = data.IsVerifiedEmail;
    // Derived from the number, not copied from data.EmailVerified: 0 gives false, 1 or any other
    // value true.
    UserProfile.EmailVerified = data.IsVerifiedEmail != 0;
}

// The record overloads copy every listed field as it is, empty texts and a false Connected
// included, which is what restoring a saved state needs.
void Account::SetGoogleData(const ::GoogleProfile& profile) {
    GoogleProfile.Connected = profile.Connected;
    GoogleProfile.Email = profile.Email;
    GoogleProfile.GoogleID = profile.GoogleID;
}

void Account::SetFacebookData(const ::FacebookProfile& profile) {
    FacebookProfile.Connected = profile.Connected;
    FacebookProfile.FacebookEmail = profile.FacebookEmail;
    FacebookProfile.FacebookID = profile.FacebookID;
    FacebookProfile.FacebookName = profile.FacebookName;
    FacebookProfile.FacebookToken = profile.FacebookToken;
}

void Account::SetAppleData(const ::AppleProfile& profile) {
    AppleProfile.Connected = profile.Connected;
    AppleProfile.AppleID = profile.AppleID;
    AppleProfile.rawNonce = profile.rawNonce;
}

// Empty arguments keep what is known: ("", "g1") replaces GoogleID and leaves the e-mail.
// Connected becomes true in either case.
void Account::SetGoogleData(const std::string& email, const std::string& googleIdToken) {
    if (!email.empty())
        GoogleProfile.Email = email;
    if (!googleIdToken.empty())
        GoogleProfile.GoogleID = googleIdToken;
    GoogleProfile.Connected = true;
}

// Only the name is kept when the argument is empty; id and token are overwritten even with empty
// texts, and Connected stays as it was.
void Account::SetFacebookData(const std::string& id, const std::string& name, const std::string& token) {
    FacebookProfile.FacebookID = id;
    FacebookProfile.FacebookToken = token;
    if (!name.empty())
        FacebookProfile.FacebookName = name;
}

void Account::SetAppleData(const std::string& appleId, const std::string& rawNonce) {
    AppleProfile.AppleID = appleId;
    AppleProfile.rawNonce = rawNonce;
}

// Null clears the picture in memory but leaves "profile.png", from which a later LoadProfile would
// bring it back. With a picture, the field is set before encoding and writing, so it holds the new
// picture even when this throws.
void Account::SetProfilePicture(std::shared_ptr<Platform::PngImage> img) {
    UserProfile.ProfilePicture = std::move(img);
    if (!UserProfile.ProfilePicture)
        return;
    auto path = ProfilePicturePath();
    auto bytes = UserProfile.ProfilePicture->Encode();
    if (!bytes)
        throw FileError("Cannot write " + path.string() + ": the picture does not encode");
    Platform::PersistentData::EnsureFolder();
    // The view points into `bytes`, which must live until Write returns.
    Write(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Memory only: the saved profile keeps the Google data until the next SaveProfile.
void Account::UnlinkGoogle() {
    GoogleProfile.Clear();
}

// The token ends up empty here, whereas Reset makes it null again, as before any login.
void Account::ClearLogin() {
    RemoveWithLeftovers(ProfilePath());
    RemoveWithLeftovers(SecretPath());
    RemoveWithLeftovers(ProfilePicturePath());
    UserProfile.Clear();
    FacebookProfile.FacebookID = std::string();
    FacebookProfile.FacebookName = std::string();
    GoogleProfile.Clear();
    secretKey = std::string();
    LoggedIn = false;
}

void Account::Reset() {
    LoggedIn = false;
    IsVerified = false;
    UserProfile = {};
    FacebookProfile = {};
    GoogleProfile = {};
    AppleProfile = {};
    secretKey.reset();
}
