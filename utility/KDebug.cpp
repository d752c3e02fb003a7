/*
 * Routes log messages through one shared hub, built on first use, to the registered sinks or,
 * while there are none, into a bounded backlog. Plain, Error and Exception test the enable flag,
 * wrap their input in a message object and hand it to InternalLog, which delivers or holds it
 * under the hub's lock. A message becomes text only when a sink calls head(). MemoryLogger keeps
 * its records under a mutex of its own, so reading them does not take the hub's lock.
 */
#include "utility/KDebug.h"

#include <algorithm>
#include <iostream>

namespace Kovrel::KDebug {

namespace {

struct Hub {
    // Recursive because sinks run with this lock held and may call back into Log on the same
    // thread, where a plain mutex would deadlock.
    std::recursive_mutex locker;
    bool enable = true;
    std::deque<std::shared_ptr<IMessage>> messages;
    std::vector<std::shared_ptr<ILogger>> loggers;
};

Hub& TheHub() {
    static Hub hub;
    return hub;
}

const char* KindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Plain:
        return "log";
    case MessageKind::Error:
        return "error";
    case MessageKind::Exception:
        return "exception";
    }
    return "log";
}

} // namespace

std::optional<std::string> ExceptionMessage::head() const {
    if (!error)
        return std::nullopt;
    // An exception_ptr cannot be inspected directly, so the error is rethrown and caught here to
    // reach its text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("unknown error");
    }
}

bool Log::Enable() {
    auto& hub = TheHub();
    std::lock_guard lock(hub.locker);
    return hub.enable;
}

void Log::Plain(const std::string& text) {
    if (Enable())
        InternalLog(std::make_shared<PlainMessage>(text));
}

void Log::Error(std::optional<std::string> error) {
    if (Enable())
        InternalLog(std::make_shared<ErrorMessage>(std::move(error)));
}

void Log::Exception(std::exception_ptr e) {
    if (Enable())
        InternalLog(std::make_shared<ExceptionMessage>(std::move(e)));
}

void Log::CurrentException() { Exception(std::current_exception()); }

// Does not test the enable flag itself; a direct call is delivered or held even when logging is
// disabled.
void Log::InternalLog(std::shared_ptr<IMessage> message) {
    auto& hub = TheHub();
    std::exception_ptr sinkError;
    {
        std::lock_guard lock(hub.locker);
        if (hub.loggers.empty()) {
            hub.messages.push_back(std::move(message));
            // With 8192 messages held, one more makes 8193 and the oldest is dropped.
            while (hub.messages.size() > HeldLimit)
                hub.messages.pop_front();
            return;
        }
        // Walk over a snapshot: a sink may add or remove sinks while it is called.
        auto loggers = hub.loggers;
        // Tells the handler below whether the new message must join the backlog; once this is
        // true, a throwing sink no longer causes it to be held.
        bool backlogDelivered = hub.messages.empty();
        try {
            if (!backlogDelivered) {
                // Copied because a sink may call ClearHeld while the loop runs, which would
                // invalidate iterators into the hub's own deque.
                auto backlog = hub.messages;
                for (auto& logger : loggers)
                    for (auto& held : backlog)
                        logger->OnLogMessage(*held);
                hub.messages.clear();
                backlogDelivered = true;
            }
            for (auto& logger : loggers)
                logger->OnLogMessage(*message);
        } catch (...) {
            sinkError = std::current_exception();
            // The backlog stays held and is offered again with the next message; the new
            // message joins it rather than being lost.
            if (!backlogDelivered)
                hub.messages.push_back(std::move(message));
        }
    }
    // A failing sink reaches the caller only after the lock is released.
    if (sinkError)
        std::rethrow_exception(sinkError);
}

void Log::AddLogger(std::shared_ptr<ILogger> logger) {
    if (!logger)
        return;
    auto& hub = TheHub();
    std::lock_guard lock(hub.locker);
    // Registration delivers nothing by itself; a held backlog goes out with the next message
    // logged.
    hub.loggers.push_back(std::move(logger));
}

void Log::RemoveLogger(const std::shared_ptr<ILogger>& logger) {
    auto& hub = TheHub();
    std::lock_guard lock(hub.locker);
    // Drops every registration of this sink, since AddLogger accepts duplicates; an unknown sink
    // changes nothing.
    hub.loggers.erase(std::remove(hub.loggers.begin(), hub.loggers.end(), logger), hub.loggers.end());
}

void Log::ClearLoggers() {
    auto& hub = TheHub();
    std::lock_guard lock(hub.locker);
    hub.loggers.clear();
}

std::vector<std::shared_ptr<IMessage>> Log::HeldMessages() {
    auto& hub = TheHub();
    std::lock_guard lock(hub.locker);
    return {hub.messages.begin(), hub.messages.end()};
}

void Log::ClearHeld() {
    auto& hub = TheHub();
    std::lock_guard lock(hub.locker);
    hub.messages.clear();
}

void StandardErrorLogger::OnLogMessage(const IMessage& message) {
    std::cerr << "[" << KindName(message.Kind()) << "] " << message.head().value_or("<null>") << '\n';
}

void MemoryLogger::OnLogMessage(const IMessage& message) {
    std::lock_guard lock(guard);
    // The text is copied on receipt, so changing the message later leaves the record as it was.
    received.emplace_back(message.Kind(), message.head().value_or("<null>"));
}

std::vector<std::string> MemoryLogger::Texts() const {
    std::lock_guard lock(guard);
    std::vector<std::string> texts;
    for (auto& [kind, text] : received)
        texts.push_back(text);
    return texts;
}

std::vector<MessageKind> MemoryLogger::Kinds() const {
    std::lock_guard lock(guard);
    std::vector<MessageKind> kinds;
    for (auto& [kind, text] : received)
        kinds.push_back(kind);
    return kinds;
}

std::size_t MemoryLogger::Count() const {
    std::lock_guard lock(guard);
    return received.size();
}

void MemoryLogger::Clear() {
    std::lock_guard lock(guard);
    received.clear();
}

} // namespace Kovrel::KDebug
