#pragma once

#include "online/JsonFields.h"
#include "utility/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records that travel between the game and the game server inside the envelopes: requests,
// written as compact JSON into the "formdata" field of a POST, and answers, read from the
// "message" member of an envelope. Member names and their order are the wire format; unset texts
// are written as null. The records marked as values compare member by member and print as
// "Type { Member = value, ... }"; the others are plain records.
// --- requests ---

struct RegisterDataModel {
    JsonText Email;
    JsonText Password;

    RegisterDataModel() = default;
    RegisterDataModel(JsonText email, JsonText password) : Email(std::move(email)), Password(std::move(password)) {}
    bool operator==(const RegisterDataModel&) const = default;
    std::string ToString() const;
};

struct LoginByEmailModel {
    JsonText Email;
    JsonText Password;
    std::int32_t GameID = 0;
    std::int32_t SeasonID = 0;

    LoginByEmailModel() = default;
    LoginByEmailModel(JsonText email, JsonText password, std::int32_t gameId, std::int32_t seasonId)
        : Email(std::move(email)), Password(std::move(password)), GameID(gameId), SeasonID(seasonId) {}
};

struct LoginByGoogleModel {
    JsonText Email;
    JsonText GoogleID;
    std::int32_t GameID = 0;
    std::int32_t SeasonID = 0;

    LoginByGoogleModel() = default;
    LoginByGoogleModel(JsonText email, JsonText googleId, std::int32_t gameId, std::int32_t seasonId)
        : Email(std::move(email)), GoogleID(std::move(googleId)), GameID(gameId), SeasonID(seasonId) {}
};

struct LoginByFacebookModel {
    JsonText Email;
    JsonText FacebookID;
    std::int32_t GameID = 0;
    std::int32_t SeasonID = 0;
};

struct ViewProfileModel {
    JsonText Token;
    std::int32_t GameID = 0;
    std::int32_t SeasonID = 0;

    bool operator==(const ViewProfileModel&) const = default;
    std::string ToString() const;
};

// One entry of a score push: a description and any JSON value (the game sends a number).
struct ScoreType {
    JsonText Description = "score";
    Json Value;

    ScoreType() = default;
    ScoreType(JsonText description, Json value) : Description(std::move(description)), Value(std::move(value)) {}
};

struct PushScoreModel {
    JsonText Token;
    std::int32_t SeasonID = 0;
    std::int32_t GameID = 0;
    std::int32_t MapID = 0;
    std::vector<::ScoreType> ScoreType;

    PushScoreModel() = default;
    PushScoreModel(JsonText token, std::int32_t seasonId, std::int32_t gameId, std::int32_t mapId)
        : Token(std::move(token)), SeasonID(seasonId), GameID(gameId), MapID(mapId) {}
    void AddData(::ScoreType entry) { ScoreType.push_back(std::move(entry)); }
};

struct GetScoreModel {
    JsonText Token;
    std::int32_t SeasonID = 0;
    std::int32_t GameID = 0;
    std::int32_t MapID = 0;
};

struct GetLeaderboardModel {
    JsonText Token;
    std::int32_t SeasonID = 0;
    std::int32_t GameID = 0;
    std::int32_t MapID = 0;
    JsonText Type = "score";
    JsonText OrderBy = "desc";
};

struct ForgetPasswordModel {
    JsonText Email;

    bool operator==(const ForgetPasswordModel&) const = default;
    std::string ToString() const;
};

// --- answers ---

struct GameIDData {
    std::int32_t GameID = 0;
    JsonText GameName;
    // "major.minor.revision"
    JsonText Version;

    bool operator==(const GameIDData&) const = default;
    std::string ToString() const;
};

struct ViewGamesData {
    std::int32_t GameID = 0;
    JsonText GameName;
    std::int32_t CategoryID = 0;
    JsonText CategoryName;

    bool operator==(const ViewGamesData&) const = default;
    std::string ToString() const;
};

struct SeasonIDData {
    std::int32_t SeasonID = 0;
    // "label - number"
    JsonText SeasonName;
    std::int32_t GameID = 0;
    JsonText GameName;
};

struct GetScoreResponseModel {
    JsonText ID;
    std::int32_t SeasonID = 0;
    std::int32_t GameID = 0;
    // A number on the wire, as the server's own record has it.
    std::int32_t GameName = 0;
    std::int32_t MapID = 0;
    std::int32_t Value = 0;
    std::vector<::ScoreType> ScoreType;
    Kovrel::DateTime Date;
};

struct LeaderboardDataModelRaw {
    JsonText ID;
    std::int32_t SeasonID = 0;
    std::int32_t GameID = 0;
    std::int32_t MapID = 0;
    // The score as the server sends it: a text.
    JsonText Value;
    JsonText Fullname;
};

// The game's version on the server. Not part of the wire format.
struct VersionData {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::int32_t Revision = 0;

    void Add(std::int32_t major, std::int32_t minor, std::int32_t revision) {
        Major = major;
        Minor = minor;
        Revision = revision;
    }
};

void to_json(Json& json, const RegisterDataModel& record);
void to_json(Json& json, const LoginByEmailModel& record);
void to_json(Json& json, const LoginByGoogleModel& record);
void to_json(Json& json, const LoginByFacebookModel& record);
void to_json(Json& json, const ViewProfileModel& record);
void to_json(Json& json, const ScoreType& record);
void to_json(Json& json, const PushScoreModel& record);
void to_json(Json& json, const GetScoreModel& record);
void to_json(Json& json, const GetLeaderboardModel& record);
void to_json(Json& json, const ForgetPasswordModel& record);

void from_json(const Json& json, ScoreType& record);
void from_json(const Json& json, GameIDData& record);
void from_json(const Json& json, ViewGamesData& record);
void from_json(const Json& json, SeasonIDData& record);
void from_json(const Json& json, GetScoreResponseModel& record);
void from_json(const Json& json, LeaderboardDataModelRaw& record);
