#pragma once

#include "utility/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The JSON of the game-server protocol and the account file: member order as declared
// (ordered_json), texts that tell null from empty, and readers that take what the server's JSON
// library would: a number or a boolean where a text is expected reads as its text, a numeric text
// where a number is expected reads as the number. Anything else of the wrong kind makes the whole
// record unreadable (JsonFieldError names the member); members that are missing keep their
// defaults and unknown members are ignored.
using Json = nlohmann::ordered_json;
// A text member that tells null (unset) from empty.
using JsonText = std::optional<std::string>;

class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace JsonFields {

// Throws JsonFieldError unless `json` is an object (`what` names the record).
void ExpectObject(const Json& json, const char* what);

// Each reads member `name` of the object when it is present.
void Read(const Json& json, const char* name, std::optional<std::string>& out);
void Read(const Json& json, const char* name, std::int32_t& out);
void Read(const Json& json, const char* name, bool& out);
void Read(const Json& json, const char* name, std::optional<std::int64_t>& out);
void Read(const Json& json, const char* name, Kovrel::DateTime& out);
void Read(const Json& json, const char* name, std::optional<Kovrel::DateTime>& out);

// A text member: null when unset.
Json Text(const std::optional<std::string>& text);

// ISO 8601 as the server's JSON library writes it: "2024-05-01T12:30:00" with up to seven
// fraction digits (trailing zeros dropped) and "Z" for a UTC date.
std::string DateTimeText(const Kovrel::DateTime& date);
// Reads "YYYY-MM-DD", optionally followed by "T" (or a blank) and "hh:mm[:ss[.fraction]]", and by
// "Z" or an offset "+hh:mm" (turned into UTC). None when the text is no such date.
std::optional<Kovrel::DateTime> ParseDateTime(const std::string& text);

} // namespace JsonFields
