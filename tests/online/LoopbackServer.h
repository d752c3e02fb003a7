#pragma once

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A game server for tests, on 127.0.0.1 only, at a port the system picks. Each path gets a handler
// (run on the server's threads); the server records every request with its "formdata" field
// deciphered, and offers helpers for enciphered answers and for faults: a stall that holds the
// answer back until the server is destroyed, redirects, raw bodies.
namespace OnlineTests {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string query;
        std::string contentType;
        std::string body;
        // The names of the form fields, in order.
        std::vector<std::string> fields;
        // The "formdata" field as sent and deciphered (empty when it does not decipher).
        std::string formdata;
        std::string json;
    };
    using Handler = std::function<void(const Request&, httplib::Response&)>;

    explicit LoopbackServer(std::string transportPhrase);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:{port}"
    std::string Address() const;

    // The handler of a path (without the query); later handlers replace earlier ones.
    void On(const std::string& path, Handler handler);
    // Answers the path with this JSON, enciphered with the transport phrase.
    void Answer(const std::string& path, const std::string& json);
    // Answers with the JSON enciphered under another phrase.
    void AnswerWith(const std::string& path, const std::string& json, const std::string& phrase);
    // Answers with the status and a plain body.
    void Status(const std::string& path, int status, const std::string& body = "");
    // Holds the answer back until the server is destroyed.
    void Stall(const std::string& path);
    void Redirect(const std::string& path, const std::string& location);

    std::string Encipher(const std::string& json) const;
    std::vector<Request> Requests() const;
    std::vector<Request> RequestsTo(const std::string& path) const;

private:
    void Handle(const httplib::Request& raw, httplib::Response& response);

    std::string phrase;
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool closing = false;
    std::map<std::string, Handler> handlers;
    std::vector<Request> requests;
};

} // namespace OnlineTests
