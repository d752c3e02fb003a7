/*
 * Maps the account records to JSON and back, and empties some of them on request. Each record has
 * a to_json and from_json pair that the JSON library finds by overload, so converting an
 * AccountSave runs the converters of its four nested records, and a GoogleProfile in turn runs
 * that of its OAuthAccess. The two functions of a pair must agree on member names, since a name
 * changed on one side alone no longer finds the saved value.
 */
#include "online/AccountRecords.h"

using JsonFields::Read;
using JsonFields::Text;

void Profile::Clear() {
    Id = FullName = Email = Username = ProfileURL = Active = GoogleId = FacebookId = std::string();
    // Gives up this record's share of the picture; another holder of the shared pointer keeps the
    // image alive.
    ProfilePicture.reset();
}

void FacebookProfile::Clear() {
    FacebookID = FacebookName = std::string();
}

std::optional<Kovrel::DateTime> OAuthAccess::expiresAt() const {
    if (!issuedAt || !expiresIn)
        return std::nullopt;
    // The lifetime is scaled from seconds to ticks before the sum: issuedAt 12:00:00 with
    // expiresIn 3600 gives 13:00:00.
    return *issuedAt + Kovrel::TimeSpan::FromTicks(*expiresIn * Kovrel::TimeSpan::TicksPerSecond);
}

void OAuthAccess::Clear() {
    accessToken = refreshToken = tokenType = scope = std::string();
    expiresIn.reset();
    issuedAt.reset();
}

// Clears the nested grant too, so that no token, lifetime or issue time outlives the identity it
// belongs to; expiresAt then gives nothing.
void GoogleProfile::Clear() {
    Email = GoogleID = std::string();
    Access.Clear();
}

// Replaces whatever the JSON value held with a fresh object. ProfileURL is written as "image", and
// "emailVerified" is camel case beside "is_verified_email"; from_json relies on the same
// spellings.
void to_json(Json& json, const Profile& r) {
    json = Json::object();
    json["id"] = Text(r.Id);
    json["full_name"] = Text(r.FullName);
    json["email"] = Text(r.Email);
    json["username"] = Text(r.Username);
    json["image"] = Text(r.ProfileURL);
    json["active"] = Text(r.Active);
    json["created_at"] = JsonFields::DateTimeText(r.CreatedAt);
    json["gender"] = r.Gender;
    json["google_id"] = Text(r.GoogleId);
    json["facebook_id"] = Text(r.FacebookId);
    json["is_verified_email"] = r.IsVerifiedEmail;
    json["emailVerified"] = r.EmailVerified;
}

void to_json(Json& json, const FacebookProfile& r) {
    json = Json::object();
    json["connected"] = r.Connected;
    json["email"] = Text(r.FacebookEmail);
    json["facebook_id"] = Text(r.FacebookID);
    json["facebook_name"] = Text(r.FacebookName);
}

void to_json(Json& json, const OAuthAccess& r) {
    json = Json::object();
    json["accessToken"] = Text(r.accessToken);
    json["refreshToken"] = Text(r.refreshToken);
    json["tokenType"] = Text(r.tokenType);
    // An unset lifetime is written as an explicit null, so the member is present either way. Both
    // branches are wrapped in Json because the conditional operator needs one common type.
    json["expiresIn"] = r.expiresIn ? Json(*r.expiresIn) : Json(nullptr);
    json["scope"] = Text(r.scope);
    json["issuedAt"] = r.issuedAt ? Json(JsonFields::DateTimeText(*r.issuedAt)) : Json(nullptr);
    // Derived at the time of writing; from_json does not read it back, so changing expiresAt in
    // saved JSON has no effect.
    auto expires = r.expiresAt();
    json["expiresAt"] = expires ? Json(JsonFields::DateTimeText(*expires)) : Json(nullptr);
}

void to_json(Json& json, const GoogleProfile& r) {
    json = Json::object();
    json["connected"] = r.Connected;
    json["email"] = Text(r.Email);
    json["google_id"] = Text(r.GoogleID);
    json["oauthAccess"] = r.Access;
}

void to_json(Json& json, const AppleProfile& r) {
    json = Json::object();
    json["connected"] = r.Connected;
    json["apple_id"] = Text(r.AppleID);
    json["rawNonce"] = Text(r.rawNonce);
}

void to_json(Json& json, const AccountSave& r) {
    json = Json::object();
    json["userprofile"] = r.userprofile;
    json["facebookprofile"] = r.facebookprofile;
    json["googleprofile"] = r.googleprofile;
    json["appleprofile"] = r.appleprofile;
}

// Leaves ProfilePicture alone: a record filled in place keeps the picture it holds, while one
// newly built by the library has none.
void from_json(const Json& json, Profile& r) {
    JsonFields::ExpectObject(json, "profile");
    Read(json, "id", r.Id);
    Read(json, "full_name", r.FullName);
    Read(json, "email", r.Email);
    Read(json, "username", r.Username);
    Read(json, "image", r.ProfileURL);
    Read(json, "active", r.Active);
    Read(json, "created_at", r.CreatedAt);
    Read(json, "gender", r.Gender);
    Read(json, "google_id", r.GoogleId);
    Read(json, "facebook_id", r.FacebookId);
    Read(json, "is_verified_email", r.IsVerifiedEmail);
    Read(json, "emailVerified", r.EmailVerified);
}

void from_json(const Json& json, FacebookProfile& r) {
    JsonFields::ExpectObject(json, "Facebook profile");
    Read(json, "connected", r.Connected);
    Read(json, "email", r.FacebookEmail);
    Read(json, "facebook_id", r.FacebookID);
    Read(json, "facebook_name", r.FacebookName);
}

void from_json(const Json& json, OAuthAccess& r) {
    JsonFields::ExpectObject(json, "OAuth access");
    Read(json, "accessToken", r.accessToken);
    Read(json, "refreshToken", r.refreshToken);
    Read(json, "tokenType", r.tokenType);
    Read(json, "expiresIn", r.expiresIn);
    Read(json, "scope", r.scope);
    Read(json, "issuedAt", r.issuedAt);
}

void from_json(const Json& json, GoogleProfile& r) {
    JsonFields::ExpectObject(json, "Google profile");
    Read(json, "connected", r.Connected);
    Read(json, "email", r.Email);
    Read(json, "google_id", r.GoogleID);
    // The end test must come first, because the end iterator refers to no value. An absent or null
    // grant leaves Access as it was; otherwise a newly built OAuthAccess replaces it whole instead
    // of being merged into it.
    if (auto it = json.find("oauthAccess"); it != json.end() && !it->is_null())
        r.Access = it->get<OAuthAccess>();
}

void from_json(const Json& json, AppleProfile& r) {
    JsonFields::ExpectObject(json, "Apple profile");
    Read(json, "connected", r.Connected);
    Read(json, "apple_id", r.AppleID);
    Read(json, "rawNonce", r.rawNonce);
}

void from_json(const Json& json, AccountSave& r) {
    JsonFields::ExpectObject(json, "saved account");
    // Fills one nested record, or leaves it untouched when its member is absent or null, so JSON
    // holding just "userprofile" changes that record alone. decltype(out) is a reference type
    // here, and get needs the plain record type, hence the stripping.
    auto member = [&](const char* name, auto& out) {
        if (auto it = json.find(name); it != json.end() && !it->is_null())
            out = it->get<std::remove_reference_t<decltype(out)>>();
    };
    member("userprofile", r.userprofile);
    member("facebookprofile", r.facebookprofile);
    member("googleprofile", r.googleprofile);
    member("appleprofile", r.appleprofile);
}
