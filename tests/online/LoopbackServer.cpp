/*
 * Runs an HTTP server on a thread of its own and answers from a table of handlers keyed by path.
 * GET and POST requests all reach one routine, which records the request, deciphers its form
 * field, and then calls the handler found for the path, or answers 404. The canned answers are
 * handlers too, registered through the same call, so they can be set or replaced while the server
 * runs. One mutex guards the table, the record and the closing flag, because tests and server
 * threads use them at the same time.
 */
#include "tests/online/LoopbackServer.h"

#include "online/EncryptionExtensions.h"

#include <chrono>
#include <stdexcept>

namespace OnlineTests {

using Nuvra::Core::Security::EncryptedType;
using Nuvra::Core::Security::EncryptionExtensions;

LoopbackServer::LoopbackServer(std::string transportPhrase) : phrase(std::move(transportPhrase)) {
    auto handle = [this](const httplib::Request& raw, httplib::Response& response) { Handle(raw, response); };
    // One pattern takes all paths, so the choice of handler is made per request from our own table
    // and not from routes fixed before listening.
    server.Get(".*", handle);
    server.Post(".*", handle);
    // One request per connection, so that stopping never waits for an idle keep-alive.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("the loopback server cannot bind");
    // The socket already listens, so connections wait in its backlog; but a stop that comes before
    // the loop runs would be lost, so the loop is known to run before the server is used.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    {
        // The flag changes under the mutex, so a stalled handler cannot miss the wake-up between
        // its check and its wait. The lock is dropped before the join, since those handlers need
        // it to finish; without the release, the join could last as long as the stall's limit.
        std::lock_guard lock(mutex);
        closing = true;
    }
    released.notify_all();
    server.stop();
    thread.join();
}

std::string LoopbackServer::Address() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackServer::On(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex);
    handlers[path] = std::move(handler);
}

void LoopbackServer::Answer(const std::string& path, const std::string& json) {
    AnswerWith(path, json, phrase);
}

void LoopbackServer::AnswerWith(const std::string& path, const std::string& json, const std::string& key) {
    // Enciphered once, at registration; the handler keeps its own copy of the text and sends the
    // same body each time.
    std::string body = EncryptionExtensions::EncryptString(json, key);
    On(path, [body](const Request&, httplib::Response& response) { response.set_content(body, "text/plain"); });
}

void LoopbackServer::Status(const std::string& path, int status, const std::string& body) {
    On(path, [status, body](const Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "text/plain");
    });
}

void LoopbackServer::Stall(const std::string& path) {
    On(path, [this](const Request&, httplib::Response& response) {
        // Waiting gives up the mutex, so other requests go on meanwhile. A request that arrives
        // after closing is set finds the condition true and returns at once.
        std::unique_lock lock(mutex);
        // Not a sleep: the answer waits for the test to end (bounded, should the test hang).
        released.wait_for(lock, std::chrono::seconds(30), [this] { return closing; });
        response.set_content("", "text/plain");
    });
}

void LoopbackServer::Redirect(const std::string& path, const std::string& location) {
    On(path, [location](const Request&, httplib::Response& response) { response.set_redirect(location, 302); });
}

std::string LoopbackServer::Encipher(const std::string& json) const {
    return EncryptionExtensions::EncryptString(json, phrase);
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    // Returns a copy made under the lock, so a test can walk through it while further requests
    // come in.
    std::lock_guard lock(mutex);
    return requests;
}

std::vector<LoopbackServer::Request> LoopbackServer::RequestsTo(const std::string& path) const {
    std::vector<Request> found;
    for (auto& request : Requests())
        if (request.path == path)
            found.push_back(request);
    return found;
}

void LoopbackServer::Handle(const httplib::Request& raw, httplib::Response& response) {
    Request request;
    request.method = raw.method;
    request.path = raw.path;
    // A target of "/a?x=1" gives the query "x=1"; without a question mark the query stays empty.
    auto question = raw.target.find('?');
    if (question != std::string::npos)
        request.query = raw.target.substr(question + 1);
    request.contentType = raw.get_header_value("Content-Type");
    request.body = raw.body;
    if (raw.method == "POST") {
        for (auto& [name, value] : raw.params)
            request.fields.push_back(name);
        if (raw.has_param("formdata")) {
            request.formdata = raw.get_param_value("formdata");
            try {
                // A field that does not decipher is no error here: the request is still recorded
                // with the raw text, an empty json, and its handler runs as usual.
                request.json = EncryptionExtensions::Decrypt<std::string>(request.formdata, EncryptedType::String, phrase);
            } catch (const std::exception&) {
                request.json.clear();
            }
        }
    }
    Handler handler;
    {
        // The request is recorded before its handler runs, so a stalled one is already visible to
        // the test. The handler is copied and called after the lock is released: the stall handler
        // takes the same mutex, which is not recursive, and would deadlock if called under it.
        std::lock_guard lock(mutex);
        requests.push_back(request);
        auto it = handlers.find(request.path);
        if (it != handlers.end())
            handler = it->second;
    }
    if (handler)
        handler(request, response);
    else
        response.status = 404;
}

} // namespace OnlineTests
