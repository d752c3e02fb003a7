/*
 * Carries one request from queued form fields to a deciphered answer. Exchange builds the request,
 * hands it to Await, which sends it and gives frames back, and then deciphers the body and tests
 * it for an error before giving out any text. DownloadImage takes the same Await but decodes the
 * raw body as a picture. The routines note their outcome in the shared members failure and
 * lastStatus, so two requests running on one client would overwrite each other's result.
 */
#include "online/HTTPClientUtility.h"

#include "online/EncryptionExtensions.h"
#include "online/OnlineSettings.h"
#include "online/WebRequest.h"
#include "utility/KDebug.h"


using Nuvra::Core::Security::EncryptedType;
using Nuvra::Core::Security::EncryptionExtensions;

namespace {

// Releases the exchange on every path: a routine stopped half-way aborts it.
class RequestGuard {
public:
    explicit RequestGuard(const std::shared_ptr<WebRequest>& request) : request(request) {}
    // Runs at the normal end of Await too, so Abort is also called on a finished request, whose
    // Result the callers still read afterwards.
    ~RequestGuard() {
        if (request)
            request->Abort();
    }
    // A copy would abort the exchange as soon as the first of the two guards went.
    RequestGuard(const RequestGuard&) = delete;
    RequestGuard& operator=(const RequestGuard&) = delete;

private:
    std::shared_ptr<WebRequest> request;
};

// Works byte by byte, so a UTF-8 character of two bytes becomes two escapes. A space becomes %20,
// not a plus sign.
std::string FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char would index hex out of range. For '+' (0x2B) the
    // high half gives 2 and the low half 11, hence "%2B".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

std::optional<Json> JsonSerializationOption::Parse(const std::string& text) const {
    // With exceptions switched off, malformed text comes back as a discarded value instead of a
    // throw.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

void from_json(const Json& json, LoginResponse& envelope) {
    // Must come first: find on a JSON value that is not an object reports nothing found, so an
    // array would otherwise pass as an envelope with no members set.
    JsonFields::ExpectObject(json, "login answer");
    JsonFields::Read(json, "status", envelope.status);
    JsonFields::Read(json, "message", envelope.message);
    JsonFields::Read(json, "token", envelope.token);
}

HTTPClientUtility::HTTPClientUtility() : HTTPClientUtility(std::make_shared<JsonSerializationOption>()) {}

// A null option is replaced, because Typed dereferences serializationOption without a test.
HTTPClientUtility::HTTPClientUtility(std::shared_ptr<ISerializationOption> option)
    : serializationOption(option ? std::move(option) : std::make_shared<JsonSerializationOption>()) {}

HTTPClientUtility::~HTTPClientUtility() {
    Dispose();
}

// Fields are appended, never merged: a repeated key is sent twice, in the order of the calls.
void HTTPClientUtility::CreateFormData(const std::string& key, const std::string& value) {
    formData.emplace_back(key, value);
}

void HTTPClientUtility::CreateFormData(const std::string& key, std::int32_t value) {
    formData.emplace_back(key, std::to_string(value));
}

void HTTPClientUtility::CreateFormData(const FormFields& dictionaryList) {
    for (auto& [key, value] : dictionaryList)
        formData.emplace_back(key, value);
}

void HTTPClientUtility::CreateFormData(const std::vector<std::pair<std::string, std::int32_t>>& dictionaryList) {
    for (auto& [key, value] : dictionaryList)
        formData.emplace_back(key, std::to_string(value));
}

// The fields ("a", "1+2") and ("b", "x") give "a=1%2B2&b=x". Each field adds at least "=", so a
// non-empty body is a sure sign that a separator is due, even after an empty key and value.
std::string HTTPClientUtility::EncodedForm() const {
    std::string body;
    for (auto& [key, value] : formData) {
        if (!body.empty())
            body += '&';
        body += FormEncode(key) + "=" + FormEncode(value);
    }
    return body;
}

// Leaves failure and lastStatus alone, so the outcome can still be asked for after disposal.
void HTTPClientUtility::Dispose() {
    if (disposedValue)
        return;
    formData.clear();
    disposedValue = true;
}

// The kind is stored before the callback runs, so a handler can already ask LastFailure or
// IsRefusal.
void HTTPClientUtility::Fail(Failure kind, const ErrorCallback& onError, const std::string& message) {
    failure = kind;
    if (onError)
        onError(true, message);
}

bool HTTPClientUtility::IsErrorAnswer(const std::string& deciphered, std::string& message) {
    Json json = Json::parse(deciphered, nullptr, false);
    bool error = false;
    if (!json.is_discarded() && json.is_object()) {
        // The name alone decides, whatever its value, and case counts: "error_code" matches,
        // "Error" does not.
        for (auto& [name, value] : json.items())
            if (Contains(name, "error"))
                error = true;
        for (const char* member : {"status", "message"}) {
            auto it = json.find(member);
            if (it != json.end() && it->is_string() && Contains(it->get<std::string>(), "error"))
                error = true;
        }
    } else {
        // JSON that is not an object, such as an array, comes here as well, so the word counts at
        // any depth inside it.
        error = Contains(deciphered, "error");
    }
    if (!error)
        return false;
    // The answer is already known to be an error; only its message is open. An exception while
    // reading the envelope therefore becomes the message and does not leave the function.
    try {
        if (json.is_discarded()) {
            // Raises the parse error, whose text becomes the message.
            Json raised = Json::parse(deciphered);
            (void)raised;
        }
        auto envelope = json.get<GenericResponse<std::string>>();
        message = envelope.message.value_or("");
    } catch (const std::exception& failure) {
        message = failure.what();
    }
    return true;
}

Kovrel::Routine HTTPClientUtility::Await(WebRequest::Options options, std::shared_ptr<WebRequest>& request) {
    // The caller's pointer is filled before the first yield and shares ownership, so the response
    // stays readable after this routine and its guard have gone.
    request = WebRequest::Send(std::move(options));
    RequestGuard guard(request);
    // A named wait: g++ 12 destroys a temporary yielded here twice, and with it the request's
    // shared owner that the condition holds.
    std::shared_ptr<WebRequest> watched = request;
    // An answer is taken on a later frame at the earliest, however fast it comes: otherwise a quick
    // answer would run its handlers inside the step that sent it, before the sender's own events.
    co_yield Kovrel::NextFrame{};
    Kovrel::WaitUntil answered([watched] { return watched->IsDone(); });
    co_yield answered;
    const WebRequest::Response& response = request->Result();
    lastStatus = response.status;
    if (!response.succeeded) {
        Kovrel::KDebug::Log::Error("Failed: " + response.error);
        // A failed 404 counts as Status. A failure with a lower status, or with none, counts as
        // Unreachable.
        failure = response.status >= 400 ? Failure::Status : Failure::Unreachable;
    }
}

// The method, address and callback are taken by value because the routine goes on after the
// calling expression has ended. The output is a reference and must live as long as the routine.
Kovrel::Routine HTTPClientUtility::Exchange(std::string method, std::string url, ErrorCallback onError,
                                            std::optional<std::string>& deciphered) {
    // Cleared before the first way out, so an early return cannot show the outcome of an earlier
    // request.
    failure = Failure::None;
    lastStatus = 0;
    deciphered.reset();
    const OnlineSettings* settings = OnlineSettings::Current();
    if (!settings) {
        Fail(Failure::Unreachable, onError, "Online play is off.");
        co_return;
    }
    // Copied before the wait, so the settings pointer is not used again once frames have passed.
    std::string transport = settings->TransportPassPhrase;

    WebRequest::Options options;
    options.method = method;
    options.url = std::move(url);
    options.timeoutSeconds = settings->RequestTimeoutSeconds;
    options.maxBodyBytes = MaxAnswerBytes;
    // Form fields travel with a POST alone; a GET ignores whatever was queued.
    if (method == "POST") {
        options.body = EncodedForm();
        options.contentType = "application/x-www-form-urlencoded";
    }
    std::shared_ptr<WebRequest> request;
    co_yield Await(std::move(options), request);
    const WebRequest::Response& response = request->Result();
    if (!response.succeeded) {
        // Await has already chosen the kind. Passing it through Fail adds the call to onError.
        Fail(failure, onError, response.error);
        co_return;
    }
    std::string text;
    try {
        text = EncryptionExtensions::Decrypt<std::string>(response.body, EncryptedType::String, transport);
    } catch (const std::exception& error) {
        Fail(Failure::Unreadable, onError, error.what());
        co_return;
    }
    std::string message;
    if (IsErrorAnswer(text, message)) {
        // An error inside a JSON object is the server's own refusal. Plain text such as "error 5"
        // is an error too, but counts as Unreadable, so IsRefusal stays false for it.
        Fail(Json::parse(text, nullptr, false).is_object() ? Failure::Refused : Failure::Unreadable, onError, message);
        co_return;
    }
    // Set last: Typed takes a value here as proof that each earlier test passed.
    deciphered = std::move(text);
}

Kovrel::Routine HTTPClientUtility::DownloadImage(std::string url, std::shared_ptr<Platform::PngImage>& result) {
    result.reset();
    failure = Failure::None;
    const OnlineSettings* settings = OnlineSettings::Current();
    if (!settings) {
        failure = Failure::Unreachable;
        co_return;
    }
    WebRequest::Options options;
    options.url = std::move(url);
    options.timeoutSeconds = settings->RequestTimeoutSeconds;
    options.maxBodyBytes = MaxPictureBytes;
    std::shared_ptr<WebRequest> request;
    co_yield Await(std::move(options), request);
    const WebRequest::Response& response = request->Result();
    // Await has logged the failure and set its kind; the empty result is all the caller needs.
    if (!response.succeeded)
        co_return;
    // A view into the response body, not a copy: request must stay alive until the decoding is
    // over.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(response.body.data()), response.body.size());
    if (auto picture = Platform::PngImage::Decode(bytes, "the downloaded picture", MaxPictureSide))
        result = std::make_shared<Platform::PngImage>(std::move(*picture));
    else
        failure = Failure::Unreadable;
}
