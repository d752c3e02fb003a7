#pragma once

#include "online/JsonFields.h"
#include "platform/PngImage.h"
#include "utility/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The records of the signed-in player's account: the server's profile (its "view_profile" answer
// and the saved file use the same member names), the linked Google, Facebook and Apple identities,
// and the saved form of all four. Plain read-write records; Account owns the process's copies.

enum class PlayerGender { Male = 1, Female = 2 };

// Declared with the account; nothing chooses a login method by it.
enum class LoginMethod { Email = 0, Google = 1, Facebook = 2, IOS = 3, Twitter = 4 };

struct Profile {
    JsonText Id;
    JsonText FullName;
    JsonText Email;
    JsonText Username;
    // The address of the profile picture.
    JsonText ProfileURL;
    JsonText Active;
    Kovrel::DateTime CreatedAt;
    // A PlayerGender value; the server may send others.
    std::int32_t Gender = 0;
    JsonText GoogleId;
    JsonText FacebookId;
    std::int32_t IsVerifiedEmail = 0;
    bool EmailVerified = false;
    // Kept in "profile.png", never in JSON. Null: no picture.
    std::shared_ptr<Platform::PngImage> ProfilePicture;

    // Empties the identity texts and drops the picture; the date, gender and verification stay.
    void Clear();
};

struct FacebookProfile {
    bool Connected = false;
    JsonText FacebookEmail;
    JsonText FacebookID;
    JsonText FacebookName;
    // Never written to JSON.
    JsonText FacebookToken;

    void Clear();
};

// OAuth grant data of a linked Google identity; nothing in the game fills it yet.
struct OAuthAccess {
    JsonText accessToken;
    JsonText refreshToken;
    JsonText tokenType;
    std::optional<std::int64_t> expiresIn;
    JsonText scope;
    std::optional<Kovrel::DateTime> issuedAt;

    // issuedAt plus expiresIn seconds when both are set.
    std::optional<Kovrel::DateTime> expiresAt() const;
    void Clear();
};

struct GoogleProfile {
    bool Connected = false;
    JsonText Email;
    JsonText GoogleID;
    OAuthAccess Access;

    void Clear();
};

struct AppleProfile {
    bool Connected = false;
    JsonText AppleID;
    JsonText rawNonce;
};

// The saved form of the account ("userinfo.dat").
struct AccountSave {
    Profile userprofile;
    FacebookProfile facebookprofile;
    GoogleProfile googleprofile;
    AppleProfile appleprofile;

    AccountSave() = default;
    AccountSave(Profile profile, FacebookProfile facebook, GoogleProfile google, AppleProfile apple)
        : userprofile(std::move(profile)), facebookprofile(std::move(facebook)), googleprofile(std::move(google)),
          appleprofile(std::move(apple)) {}
};

void to_json(Json& json, const Profile& record);
void to_json(Json& json, const FacebookProfile& record);
void to_json(Json& json, const OAuthAccess& record);
void to_json(Json& json, const GoogleProfile& record);
void to_json(Json& json, const AppleProfile& record);
void to_json(Json& json, const AccountSave& record);

void from_json(const Json& json, Profile& record);
void from_json(const Json& json, FacebookProfile& record);
void from_json(const Json& json, OAuthAccess& record);
void from_json(const Json& json, GoogleProfile& record);
void from_json(const Json& json, AppleProfile& record);
void from_json(const Json& json, AccountSave& record);
