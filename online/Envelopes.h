#pragma once

#include "online/JsonFields.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// The envelopes of the game server's answers, the per-call error slot, and the option that turns
// an answer's text into a typed record.

namespace EnvelopeDetail {

template <class T> struct IsVector : std::false_type {};
template <class U> struct IsVector<std::vector<U>> : std::true_type {};

// A member value: texts are read as the server's JSON library reads them, lists element by element.
template <class T> void ReadValue(const Json& json, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        Json holder = Json::object();
        holder["message"] = json;
        JsonText text;
        JsonFields::Read(holder, "message", text);
        out = text.value_or("");
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array())
            throw JsonFieldError(std::string("A list is ") + json.type_name() + ", not an array.");
        out.clear();
        for (auto& element : json) {
            if (element.is_null())
                throw JsonFieldError("A list holds a null entry.");
            typename T::value_type value{};
            ReadValue(element, value);
            out.push_back(std::move(value));
        }
    } else {
        out = json.get<T>();
    }
}

} // namespace EnvelopeDetail

template <class T> struct GenericResponse {
    JsonText status;
    std::optional<T> message;

    void SetError(JsonText statusText, T messageValue) {
        status = std::move(statusText);
        message = std::move(messageValue);
    }
};

// A list answer; an entry may be null, and readers stop at one.
template <class T> struct GenericListResponse {
    JsonText status;
    std::optional<std::vector<std::optional<T>>> message;
};

struct LoginResponse {
    JsonText status;
    JsonText message;
    // The login token.
    JsonText token;

    // Marks the answer as an error with the text; the flag is not used.
    void SetError(bool, std::string text) {
        status = "error";
        message = std::move(text);
    }
};

// The error slot of one call: Status true once a request failed, with the reason. Compared by value.
struct ErrorResponse {
    bool Status = false;
    JsonText Message;

    bool operator==(const ErrorResponse&) const = default;
    ErrorResponse Copy() const { return *this; }
};

template <class T> void from_json(const Json& json, GenericResponse<T>& envelope) {
    JsonFields::ExpectObject(json, "response envelope");
    JsonFields::Read(json, "status", envelope.status);
    if (auto it = json.find("message"); it != json.end()) {
        if (it->is_null()) {
            envelope.message.reset();
        } else {
            T value{};
            EnvelopeDetail::ReadValue(*it, value);
            envelope.message = std::move(value);
        }
    }
}

template <class T> void from_json(const Json& json, GenericListResponse<T>& envelope) {
    JsonFields::ExpectObject(json, "response envelope");
    JsonFields::Read(json, "status", envelope.status);
    auto it = json.find("message");
    if (it == json.end() || it->is_null())
        return;
    if (!it->is_array())
        throw JsonFieldError(std::string("The member \"message\" is ") + it->type_name() + ", not a list.");
    envelope.message.emplace();
    for (auto& element : *it) {
        if (element.is_null()) {
            envelope.message->push_back(std::nullopt);
            continue;
        }
        T value{};
        EnvelopeDetail::ReadValue(element, value);
        envelope.message->push_back(std::move(value));
    }
}

void from_json(const Json& json, LoginResponse& envelope);

// Turns an answer's text into a typed record.
class ISerializationOption {
public:
    virtual ~ISerializationOption() = default;
    virtual const std::optional<std::string>& ContentType() const = 0;
    // The JSON of the text; none when it is no JSON.
    virtual std::optional<Json> Parse(const std::string& text) const = 0;

    // The record of the text; none on any parse or conversion error.
    template <class T> std::optional<T> Deserialize(const std::string& text) const {
        auto json = Parse(text);
        if (!json)
            return std::nullopt;
        try {
            return json->get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

class JsonSerializationOption final : public ISerializationOption {
public:
    const std::optional<std::string>& ContentType() const override { return contentType; }
    std::optional<Json> Parse(const std::string& text) const override;

private:
    // Nothing sets it.
    std::optional<std::string> contentType;
};
