/*
 * Runs HTTP exchanges on one background thread and reports each through its request object. Send
 * queues the request, the worker's Run loop gives it to curl, and Complete or Finish fills the
 * response and then sets the done flag. Callers and worker share the queue and counters under one
 * mutex, while the running transfers and curl's work on them belong to the worker thread. Abort
 * just raises a flag that the worker acts on.
 */
#include "online/WebRequest.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// The single worker: one thread that drives every exchange through one curl multi handle. Sends and
// aborts are handed over under a lock and wake the thread; completions are published through the
// requests' done flags and counted for WaitForActivity.
class WebWorker {
public:
    static WebWorker& Instance() {
        static WebWorker worker;
        return worker;
    }

    // Counts the request while still holding the lock, so the worker cannot take it and lower
    // inFlight before it was raised. The wakeup ends the worker's poll early; without it a new
    // request could sit for up to a second.
    void Add(std::shared_ptr<WebRequest> request) {
        std::lock_guard lock(mutex);
        Start();
        incoming.push_back(std::move(request));
        ++inFlight;
        if (multi)
            curl_multi_wakeup(multi);
    }

    void Wake() {
        std::lock_guard lock(mutex);
        if (multi)
            curl_multi_wakeup(multi);
    }

    // Returns true at once if something finished since the last wait or nothing is in flight, and
    // false on timeout. The count is then reset: two completions before the call satisfy one wait,
    // not two.
    bool WaitForActivity(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        bool ok = activity.wait_for(lock, timeout, [&] { return completedSinceWait > 0 || inFlight == 0; });
        completedSinceWait = 0;
        return ok;
    }

    std::size_t InFlight() {
        std::lock_guard lock(mutex);
        return inFlight;
    }

    ~WebWorker() {
        {
            // The lock must be released before the join, because the worker needs the same mutex
            // to see the stop flag and to finish its transfers.
            std::lock_guard lock(mutex);
            stopping = true;
            if (multi)
                curl_multi_wakeup(multi);
        }
        if (thread.joinable())
            thread.join();
        if (multi)
            curl_multi_cleanup(multi);
    }

private:
    // One exchange as the worker sees it. Curl keeps raw pointers to this object and to errorText,
    // so it must stay at one address until its handle is gone; that is why it is held by
    // unique_ptr.
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
        std::string statusLine;
        bool tooLarge = false;
    };

    WebWorker() = default;

    // Under the lock.
    void Start() {
        if (thread.joinable())
            return;
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        std::string& body = transfer->request->response.body;
        size_t bytes = size * count;
        // With a limit of 1000 and 900 bytes held, a chunk of 200 is refused, while one of 100
        // still fits. Returning 0 makes curl fail with a write error, and tooLarge lets Complete
        // name the real cause.
        if (body.size() + bytes > transfer->request->options.maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;
        }
        body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        std::string line(data, size * count);
        // Each response in a redirect chain has its own status line; the later one overwrites the
        // earlier, so the final answer's line remains.
        if (line.compare(0, 5, "HTTP/") == 0) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            transfer->statusLine = line;
        }
        return size * count;
    }

    // A nonzero return makes curl break off the transfer, which is how an abort reaches an
    // exchange in progress.
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<Transfer*>(user);
        return transfer->request->aborted.load() ? 1 : 0;
    }

    void Begin(std::unique_ptr<Transfer> transfer) {
        const WebRequest::Options& options = transfer->request->options;
        CURL* easy = curl_easy_init();
        // This transfer never enters running, so it is finished here and freed on return;
        // otherwise the caller would wait for ever.
        if (!easy) {
            Finish(*transfer, "the request could not be created");
            return;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for timeouts, which does not go well with threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        // Curl calls OnProgress only when progress is switched on, so aborts rely on this line.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        // This catches a size announced in advance; OnBody counts the bytes for answers that
        // announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        // 2.5 seconds becomes 2500 ms. Zero or less sets no overall limit.
        if (options.timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
        if (options.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Curl does not copy the body here; it stays valid because the transfer owns the
            // request that holds it.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, options.body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
            if (!options.contentType.empty()) {
                transfer->headers =
                    curl_slist_append(transfer->headers, ("Content-Type: " + options.contentType).c_str());
                curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
            }
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        // Lets Run get from curl's completion message back to the transfer, whose address is also
        // its key in running.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_multi_add_handle(multi, easy);
        Transfer* key = transfer.get();
        running.emplace(key, std::move(transfer));
    }

    void Complete(Transfer& transfer, CURLcode code) {
        WebRequest::Response& response = transfer.request->response;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        // Aborts and oversized answers also reach us as curl errors, so they are tested before the
        // general error case to give their own text.
        if (transfer.request->aborted.load())
            Finish(transfer, "the request was aborted");
        else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            Finish(transfer, "the answer is larger than " + std::to_string(transfer.request->options.maxBodyBytes) +
                                 " bytes");
        else if (code != CURLE_OK)
            Finish(transfer, transfer.errorText[0] ? std::string(transfer.errorText) : curl_easy_strerror(code));
        else if (status >= 400) {
            // Storing the status first makes Finish keep the body, so the caller can read the
            // server's error page. The error text is the status line, such as "HTTP/1.1 404 Not
            // Found", or "HTTP error 404" if there was none.
            response.status = status;
            Finish(transfer, transfer.statusLine.empty() ? "HTTP error " + std::to_string(status) : transfer.statusLine);
        } else {
            response.status = status;
            response.succeeded = true;
            Finish(transfer, {});
        }
    }

    // Ends a transfer on each path, with an empty error meaning success. It takes the mutex
    // itself, so it must not be called with the lock held, and the caller removes the entry from
    // running afterwards.
    void Finish(Transfer& transfer, std::string error) {
        WebRequest::Response& response = transfer.request->response;
        if (!error.empty()) {
            response.succeeded = false;
            response.error = std::move(error);
            if (response.status < 400)
                response.body.clear();
        }
        if (transfer.easy) {
            // The handle has to leave the multi handle before it is cleaned up, and the header
            // list is freed after that because curl still refers to it.
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
        // The response must be complete before this store: its release order lets a thread that
        // sees done with an acquire load read the response without a lock. It also precedes the
        // notification, so a woken waiter finds the flag set.
        transfer.request->done.store(true, std::memory_order_release);
        std::lock_guard lock(mutex);
        --inFlight;
        ++completedSinceWait;
        activity.notify_all();
    }

    void Run() {
        for (;;) {
            std::deque<std::shared_ptr<WebRequest>> added;
            bool stop = false;
            {
                std::lock_guard lock(mutex);
                // Taking the whole queue in one swap keeps the lock short; curl then runs without
                // it, and callers can go on sending.
                added.swap(incoming);
                stop = stopping;
            }
            for (auto& request : added) {
                auto transfer = std::make_unique<Transfer>();
                transfer->request = std::move(request);
                Begin(std::move(transfer));
            }
            // Tested after the new requests have begun, so those still queued at shutdown also get
            // a final answer.
            if (stop) {
                for (auto& entry : running)
                    Finish(*entry.second, "the game is closing");
                running.clear();
                return;
            }
            // Aborted exchanges that curl is not currently moving (a stalled server) end here.
            for (auto it = running.begin(); it != running.end();) {
                if (it->second->request->aborted.load()) {
                    Finish(*it->second, "the request was aborted");
                    it = running.erase(it);
                } else {
                    ++it;
                }
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
                // The result is copied before Complete, since removing the handle there makes
                // curl's message invalid.
                CURLcode code = message->data.result;
                auto it = running.find(transfer);
                if (it == running.end())
                    continue;
                Complete(*it->second, code);
                running.erase(it);
            }
            // Sleeps until there is network activity, a wakeup or one second has passed. A wakeup
            // sent before the poll starts still ends it at once, so none is lost.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Guards the queue, both counters, the stop flag and the creation of the multi handle and
    // thread.
    std::mutex mutex;
    std::condition_variable activity;
    std::deque<std::shared_ptr<WebRequest>> incoming;
    std::size_t inFlight = 0;
    std::size_t completedSinceWait = 0;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread thread;
    // Worker thread only.
    std::map<Transfer*, std::unique_ptr<Transfer>> running;
};

std::shared_ptr<WebRequest> WebRequest::Send(Options options) {
    auto request = std::make_shared<WebRequest>();
    // The options must be in place before Add, as the worker reads them without a lock.
    request->options = std::move(options);
    WebWorker::Instance().Add(request);
    return request;
}

// Returns without waiting: the request becomes done later, once the worker has noticed the flag.
// The flag is raised before the wakeup so that the woken loop sees it. A finished request keeps
// its result.
void WebRequest::Abort() {
    if (IsDone())
        return;
    aborted.store(true);
    WebWorker::Instance().Wake();
}

bool WebRequest::WaitForActivity(std::chrono::milliseconds timeout) {
    return WebWorker::Instance().WaitForActivity(timeout);
}

std::size_t WebRequest::InFlight() {
    return WebWorker::Instance().InFlight();
}
