#pragma once

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The process-wide log hub. Reading stored data, the packers and the execution timer report
// through it; the hub hands each message to the registered sinks and holds messages while there
// is none, delivering the backlog in order to the first sinks that arrive.
namespace Kovrel::KDebug {

enum class MessageKind { Plain, Error, Exception };

// One logged message. `head` is the text; an error message logged with no text has none.
class IMessage {
public:
    virtual ~IMessage() = default;
    virtual std::optional<std::string> head() const = 0;
    virtual MessageKind Kind() const = 0;
};

class PlainMessage final : public IMessage {
public:
    explicit PlainMessage(std::string text) : text(std::move(text)) {}
    std::optional<std::string> head() const override { return text; }
    MessageKind Kind() const override { return MessageKind::Plain; }
    void SetHead(std::string value) { text = std::move(value); }

private:
    std::string text;
};

class ErrorMessage final : public IMessage {
public:
    explicit ErrorMessage(std::optional<std::string> text) : text(std::move(text)) {}
    std::optional<std::string> head() const override { return text; }
    MessageKind Kind() const override { return MessageKind::Error; }
    void SetHead(std::optional<std::string> value) { text = std::move(value); }

private:
    std::optional<std::string> text;
};

// Holds the error object itself; its text is read from the error whenever it is asked for.
class ExceptionMessage final : public IMessage {
public:
    explicit ExceptionMessage(std::exception_ptr error) : error(std::move(error)) {}
    std::optional<std::string> head() const override;
    MessageKind Kind() const override { return MessageKind::Exception; }
    const std::exception_ptr& exception() const { return error; }

private:
    std::exception_ptr error;
};

// A sink of the hub. Sinks are called with the hub's lock held, one message at a time.
class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void OnLogMessage(const IMessage& message) = 0;
};

class Log {
public:
    // How many undelivered messages the hub keeps; the oldest are dropped beyond it, so a game
    // that never registers a sink cannot grow without end.
    static constexpr std::size_t HeldLimit = 8192;

    static bool Enable();

    // A plain message with the text of `o`.
    static void Plain(const std::string& text);
    static void Error(std::optional<std::string> error);
    static void Exception(std::exception_ptr e);
    // Logs the exception currently being handled (call inside a catch block).
    static void CurrentException();
    static void InternalLog(std::shared_ptr<IMessage> message);

    static void AddLogger(std::shared_ptr<ILogger> logger);
    static void RemoveLogger(const std::shared_ptr<ILogger>& logger);
    static void ClearLoggers();

    // What is held for the next sink, oldest first (for tools and tests).
    static std::vector<std::shared_ptr<IMessage>> HeldMessages();
    static void ClearHeld();
};

// Writes every message to standard error, one line each, with its kind.
class StandardErrorLogger final : public ILogger {
public:
    void OnLogMessage(const IMessage& message) override;
};

// Keeps every message it receives; tools and tests read them back.
class MemoryLogger final : public ILogger {
public:
    void OnLogMessage(const IMessage& message) override;
    std::vector<std::string> Texts() const;
    std::vector<MessageKind> Kinds() const;
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex guard;
    std::vector<std::pair<MessageKind, std::string>> received;
};

} // namespace Kovrel::KDebug
