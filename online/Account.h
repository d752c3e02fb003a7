#pragma once

#include "online/AccountRecords.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

// The signed-in player's online account, process-wide: the login flag, the login token that the
// server issued, the profile and the linked identities. It keeps itself in three files of the
// persistent data directory so that a player stays signed in across runs: the enciphered token
// ("userdata.dat"), the enciphered profile ("userinfo.dat") and the picture ("profile.png"), each
// written whole through a temporary file, owner-readable only. The sign-in flows fill it, the
// intro loads it; everything else reads LoggedIn and the profile. Main thread.
class Account {
public:
    // A write of an account file failed; the message names the file and the reason.
    class FileError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    inline static const std::string SecretFile = "userdata.dat";
    inline static const std::string ProfileFile = "userinfo.dat";
    inline static const std::string ProfilePictureFile = "profile.png";
    // Named with the others; nothing uses it.
    inline static const std::string LoginMethodPath = "loginBy.dat";

    // Largest account file that is read; a larger one is damaged.
    static constexpr std::size_t MaxFileSize = 1u << 20;

    inline static bool LoggedIn = false;
    // Stored with the account; nothing sets or reads it.
    inline static bool IsVerified = false;
    inline static Profile UserProfile;
    inline static ::FacebookProfile FacebookProfile;
    inline static ::GoogleProfile GoogleProfile;
    inline static ::AppleProfile AppleProfile;

    // The login token of the signed-in player; null until one is set or loaded.
    static const JsonText& SecretKey() { return secretKey; }

    static std::filesystem::path SecretPath();
    static std::filesystem::path ProfilePath();
    static std::filesystem::path ProfilePicturePath();

    static void SetToken(const std::string& token);
    // Throws FileError when the file cannot be written (or online play is off).
    static void SaveToken();
    // Signs in from "userdata.dat". A missing file signs out (ClearLogin). A file that is there but
    // does not read or decipher (another pass phrase, damage) signs out for this run only and
    // keeps every file, so that a mended setting brings the player back. With online play off
    // nothing happens.
    static void LoadToken();
    // The "token_login" of a signed-in command: the enciphered "{token}_{message}", or the empty
    // text while no token is held. `loadToken` reloads the token file first.
    static std::string GetToken(const std::string& message, bool loadToken = false);

    // Writes "userinfo.dat" and, when the profile has a picture, "profile.png". Throws FileError.
    static void SaveProfile();
    // Applies "userinfo.dat" (errors are logged, the profile keeps its values), then the picture
    // from "profile.png" when that file decodes.
    static void LoadProfile();

    static void SetProfile(const Profile& data);
    static void SetGoogleData(const ::GoogleProfile& profile);
    static void SetFacebookData(const ::FacebookProfile& profile);
    static void SetAppleData(const ::AppleProfile& profile);
    static void SetGoogleData(const std::string& email, const std::string& googleIdToken);
    static void SetFacebookData(const std::string& id, const std::string& name, const std::string& token);
    static void SetAppleData(const std::string& appleId, const std::string& rawNonce);
    // Sets the picture; a picture (not null) is also written to "profile.png" (FileError).
    static void SetProfilePicture(std::shared_ptr<Platform::PngImage> img);
    static void UnlinkGoogle();
    static void SetLoginMethod() {}

    // Sign-out: deletes the three files (and temporary files that an interrupted write left),
    // clears the profile, the Facebook id and name and the Google data, and forgets the token.
    // The Apple data, the Connected flags, the Facebook e-mail and token, the creation date,
    // gender and verification fields stay.
    static void ClearLogin();

    // Back to the state of a new run, files untouched (tests).
    static void Reset();

private:
    static std::filesystem::path PathOf(const std::string& name);

    inline static JsonText secretKey;
};
