#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

// One HTTP exchange carried out by libcurl on the online layer's worker thread, so that no
// request ever blocks a frame. The main thread sends it and then polls IsDone once per frame
// (a routine yields WaitUntil on it); the worker fills the response and then marks it done, so
// what the main thread reads after IsDone is complete. Only http and https are spoken, redirects
// included; TLS certificates and host names are verified; the body is capped.
class WebRequest {
public:
    struct Options {
        // "GET" or "POST".
        std::string method = "GET";
        std::string url;
        // POST only.
        std::string body;
        std::string contentType;
        // Wall-clock limit of the whole exchange; 0 for none.
        double timeoutSeconds = 60.0;
        // A longer answer fails the request.
        std::size_t maxBodyBytes = 1u << 20;
        long maxRedirects = 5;
    };

    struct Response {
        // True for an answer with a status below 400.
        bool succeeded = false;
        // The HTTP status; 0 when no answer came.
        long status = 0;
        // Why it failed: the client's error text, or the answer's status line.
        std::string error;
        std::string body;
    };

    // Starts the exchange on the worker.
    static std::shared_ptr<WebRequest> Send(Options options);

    bool IsDone() const { return done.load(std::memory_order_acquire); }
    // Read only once IsDone.
    const Response& Result() const { return response; }
    // Gives the exchange up: the worker drops it soon and marks it done as failed.
    void Abort();

    // For drivers that step frames faster than the network answers (tests, headless runs): blocks
    // until a request has completed since the last call, or until none is in flight, or until the
    // time-out. True unless it timed out.
    static bool WaitForActivity(std::chrono::milliseconds timeout);
    static std::size_t InFlight();

private:
    friend class WebWorker;

    Options options;
    Response response;
    std::atomic<bool> done{false};
    std::atomic<bool> aborted{false};
};
