#pragma once

#include "online/Envelopes.h"
#include "online/WebRequest.h"
#include "platform/PngImage.h"
#include "utility/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sends one request to the game server and turns its answer into a typed record. Queries are GETs,
// commands POSTs whose one form field carries the enciphered JSON of a request record; every
// answer is enciphered JSON in Base64. The exchange runs on the web worker while the calling
// routine gives frames back, so no frame waits for the network. A failure reaches the caller
// through OnError (true and the reason) and a null result, and is never retried. The API client
// makes one per call and disposes of it afterwards. Main thread.
class HTTPClientUtility {
public:
    using ErrorCallback = std::function<void(bool, const std::string&)>;
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    // What made the last request fail.
    enum class Failure {
        None,
        // No answer: no connection, a time-out, a refused redirect, online play off.
        Unreachable,
        // An HTTP status of 400 or above (HTTP 401 and 403 are refusals, see IsRefusal).
        Status,
        // The server answered with an error envelope.
        Refused,
        // An answer that does not decipher, or an error envelope that does not read.
        Unreadable,
    };

    // Pictures larger than this on a side are not decoded.
    static constexpr int MaxPictureSide = 2048;
    static constexpr std::size_t MaxAnswerBytes = 1u << 20;
    static constexpr std::size_t MaxPictureBytes = 8u << 20;

    HTTPClientUtility();
    explicit HTTPClientUtility(std::shared_ptr<ISerializationOption> option);
    ~HTTPClientUtility();
    HTTPClientUtility(const HTTPClientUtility&) = delete;
    HTTPClientUtility& operator=(const HTTPClientUtility&) = delete;

    void CreateFormData(const std::string& key, const std::string& value);
    void CreateFormData(const std::string& key, std::int32_t value);
    void CreateFormData(const FormFields& dictionaryList);
    void CreateFormData(const std::vector<std::pair<std::string, std::int32_t>>& dictionaryList);
    const FormFields& FormData() const { return formData; }
    // The POST body: the fields URL-encoded ("+", "/" and "=" of Base64 percent-encoded).
    std::string EncodedForm() const;

    // A routine that ends with `result` set, or left empty after a failure. `result` must outlive it.
    template <class T> Kovrel::Routine Get(std::string url, ErrorCallback onError, std::optional<T>& result) {
        return Typed<T>("GET", std::move(url), std::move(onError), result);
    }
    template <class T> Kovrel::Routine Post(std::string url, ErrorCallback onError, std::optional<T>& result) {
        return Typed<T>("POST", std::move(url), std::move(onError), result);
    }
    // The picture at an http(s) address, or null (failures are logged, never raised).
    Kovrel::Routine DownloadImage(std::string url, std::shared_ptr<Platform::PngImage>& result);

    // Once: drops the form and marks the client disposed; later calls do nothing.
    void Dispose();
    bool IsDisposed() const { return disposedValue; }

    Failure LastFailure() const { return failure; }
    long LastStatus() const { return lastStatus; }
    // The server turned the request down: an error envelope, HTTP 401 or 403.
    bool IsRefusal() const {
        return failure == Failure::Refused ||
               (failure == Failure::Status && (lastStatus == 401 || lastStatus == 403));
    }

    // The error rule of the protocol: does the deciphered answer report an error, and with which
    // message. For a JSON object only the top-level member names, a "status" text and a "message"
    // text are looked at, so a player named "Terrorbyte" inside a record passes; other text is
    // tested whole. The message is the envelope's "message" text, else why it does not read.
    static bool IsErrorAnswer(const std::string& deciphered, std::string& message);

private:
    // Sends the request and gives frames back until it has completed; a failed one is logged
    // ("Failed: ") and noted in LastFailure.
    Kovrel::Routine Await(WebRequest::Options options, std::shared_ptr<WebRequest>& request);
    // Sends, deciphers and applies the error rule: `deciphered` is set when the answer came and is no error.
    Kovrel::Routine Exchange(std::string method, std::string url, ErrorCallback onError,
                             std::optional<std::string>& deciphered);

    template <class T>
    Kovrel::Routine Typed(std::string method, std::string url, ErrorCallback onError, std::optional<T>& result) {
        result.reset();
        std::optional<std::string> deciphered;
        co_yield Exchange(std::move(method), std::move(url), std::move(onError), deciphered);
        if (deciphered)
            result = serializationOption->Deserialize<T>(*deciphered);
    }

    void Fail(Failure kind, const ErrorCallback& onError, const std::string& message);

    FormFields formData;
    std::shared_ptr<ISerializationOption> serializationOption;
    bool disposedValue = false;
    Failure failure = Failure::None;
    long lastStatus = 0;
};
