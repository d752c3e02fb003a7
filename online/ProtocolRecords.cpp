/*
 * Converts the request records to JSON objects, fills the answer records from the server's JSON,
 * and prints the value records as text. The conversions are free to_json and from_json overloads,
 * the hooks the JSON library looks up by argument type, so a nested ScoreType is converted by its
 * own pair. Writers start from a fresh object and add keys one after another; readers check for an
 * object first and then take members by wire name, which often differs from the C++ name.
 */
#include "online/ProtocolRecords.h"

using JsonFields::Read;
using JsonFields::Text;

namespace {

// An unset text prints as nothing, so unset and empty look alike in the printout, although JSON
// tells them apart.
std::string Shown(const JsonText& text) {
    return text.value_or("");
}

} // namespace

std::string RegisterDataModel::ToString() const {
    return "RegisterDataModel { Email = " + Shown(Email) + ", Password = " + Shown(Password) + " }";
}

// With Token unset, GameID 3 and SeasonID 7 this gives "ViewProfileModel { Token = , GameID = 3,
// SeasonID = 7 }".
std::string ViewProfileModel::ToString() const {
    return "ViewProfileModel { Token = " + Shown(Token) + ", GameID = " + std::to_string(GameID) +
           ", SeasonID = " + std::to_string(SeasonID) + " }";
}

std::string ForgetPasswordModel::ToString() const {
    return "ForgetPasswordModel { Email = " + Shown(Email) + " }";
}

std::string GameIDData::ToString() const {
    return "GameIDData { GameID = " + std::to_string(GameID) + ", GameName = " + Shown(GameName) +
           ", Version = " + Shown(Version) + " }";
}

std::string ViewGamesData::ToString() const {
    return "ViewGamesData { GameID = " + std::to_string(GameID) + ", GameName = " + Shown(GameName) +
           ", CategoryID = " + std::to_string(CategoryID) + ", CategoryName = " + Shown(CategoryName) + " }";
}

// The assignment of a fresh object drops whatever json held before. The keys follow in wire order,
// so keep the sequence of the lines when adding one.
void to_json(Json& json, const RegisterDataModel& r) {
    json = Json::object();
    json["email"] = Text(r.Email);
    json["password"] = Text(r.Password);
}

void to_json(Json& json, const LoginByEmailModel& r) {
    json = Json::object();
    json["email"] = Text(r.Email);
    json["password"] = Text(r.Password);
    json["game_id"] = r.GameID;
    json["season_id"] = r.SeasonID;
}

void to_json(Json& json, const LoginByGoogleModel& r) {
    json = Json::object();
    json["email"] = Text(r.Email);
    json["google_id"] = Text(r.GoogleID);
    json["game_id"] = r.GameID;
    json["season_id"] = r.SeasonID;
}

void to_json(Json& json, const LoginByFacebookModel& r) {
    json = Json::object();
    json["email"] = Text(r.Email);
    json["facebook_id"] = Text(r.FacebookID);
    json["game_id"] = r.GameID;
    json["season_id"] = r.SeasonID;
}

// The token travels as "token_login" here and in the score and leaderboard requests.
void to_json(Json& json, const ViewProfileModel& r) {
    json = Json::object();
    json["token_login"] = Text(r.Token);
    json["game_id"] = r.GameID;
    json["season_id"] = r.SeasonID;
}

// Value goes out with the JSON type it holds: a number stays a number, and a Value never set is
// written as null.
void to_json(Json& json, const ScoreType& r) {
    json = Json::object();
    json["description"] = Text(r.Description);
    json["value"] = r.Value;
}

// The season comes before the game here, the reverse of the login and profile requests.
void to_json(Json& json, const PushScoreModel& r) {
    json = Json::object();
    json["token_login"] = Text(r.Token);
    json["season_id"] = r.SeasonID;
    json["game_id"] = r.GameID;
    json["map_id"] = r.MapID;
    // Creating the array before the loop makes a push without entries send an empty list instead
    // of leaving "type" out.
    json["type"] = Json::array();
    for (auto& entry : r.ScoreType)
        json["type"].push_back(entry);
}

void to_json(Json& json, const GetScoreModel& r) {
    json = Json::object();
    json["token_login"] = Text(r.Token);
    json["season_id"] = r.SeasonID;
    json["game_id"] = r.GameID;
    json["map_id"] = r.MapID;
}

// Type and OrderBy start as "score" and "desc", so a caller who sets neither asks for scores in
// descending order.
void to_json(Json& json, const GetLeaderboardModel& r) {
    json = Json::object();
    json["token_login"] = Text(r.Token);
    json["season_id"] = r.SeasonID;
    json["game_id"] = r.GameID;
    json["map_id"] = r.MapID;
    json["type"] = Text(r.Type);
    json["orderby"] = Text(r.OrderBy);
}

void to_json(Json& json, const ForgetPasswordModel& r) {
    json = Json::object();
    json["email"] = Text(r.Email);
}

void from_json(const Json& json, ScoreType& r) {
    JsonFields::ExpectObject(json, "score entry");
    Read(json, "description", r.Description);
    // Value may be any JSON, so it is copied whole instead of going through Read. A missing key
    // leaves the old Value; an explicit null is stored as null.
    if (auto it = json.find("value"); it != json.end())
        r.Value = *it;
}

void from_json(const Json& json, GameIDData& r) {
    JsonFields::ExpectObject(json, "game");
    Read(json, "id", r.GameID);
    Read(json, "name", r.GameName);
    Read(json, "version", r.Version);
}

void from_json(const Json& json, ViewGamesData& r) {
    JsonFields::ExpectObject(json, "game view");
    Read(json, "game_id", r.GameID);
    Read(json, "name", r.GameName);
    Read(json, "category_id", r.CategoryID);
    Read(json, "category_name", r.CategoryName);
}

void from_json(const Json& json, SeasonIDData& r) {
    JsonFields::ExpectObject(json, "season");
    Read(json, "id", r.SeasonID);
    Read(json, "name", r.SeasonName);
    Read(json, "game_id", r.GameID);
    Read(json, "game_name", r.GameName);
}

void from_json(const Json& json, GetScoreResponseModel& r) {
    JsonFields::ExpectObject(json, "score");
    Read(json, "id", r.ID);
    Read(json, "season_id", r.SeasonID);
    Read(json, "game_id", r.GameID);
    Read(json, "game_name", r.GameName);
    Read(json, "map_id", r.MapID);
    Read(json, "value", r.Value);
    // A missing or null "type" leaves the list as it was, and any other non-array throws. By then
    // the members above have been read, so a caller that catches the error holds a partly filled
    // record.
    if (auto it = json.find("type"); it != json.end() && !it->is_null()) {
        if (!it->is_array())
            throw JsonFieldError("The member \"type\" is no list.");
        // Clearing first makes a reused record take the new list instead of growing by it.
        r.ScoreType.clear();
        for (auto& entry : *it)
            r.ScoreType.push_back(entry.get<ScoreType>());
    }
    Read(json, "date", r.Date);
}

// Value is read as text here, while GetScoreResponseModel reads the same key "value" as an
// integer.
void from_json(const Json& json, LeaderboardDataModelRaw& r) {
    JsonFields::ExpectObject(json, "leaderboard entry");
    Read(json, "id", r.ID);
    Read(json, "season_id", r.SeasonID);
    Read(json, "game_id", r.GameID);
    Read(json, "map_id", r.MapID);
    Read(json, "value", r.Value);
    Read(json, "full_name", r.Fullname);
}
