#pragma once

#include "utility/KDebug.h"

#include <memory>
#include <string>
#include <vector>

// Collects what the log hub receives while it lives; earlier held messages are dropped first so
// that only the test's own messages count.
namespace PindlewoodTests {

class LogCapture {
public:
    LogCapture() : logger(std::make_shared<Kovrel::KDebug::MemoryLogger>()) {
        Kovrel::KDebug::Log::ClearHeld();
        Kovrel::KDebug::Log::AddLogger(logger);
    }
    ~LogCapture() { Kovrel::KDebug::Log::RemoveLogger(logger); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts() const { return logger->Texts(); }
    std::vector<Kovrel::KDebug::MessageKind> Kinds() const { return logger->Kinds(); }
    std::size_t Count() const { return logger->Count(); }
    // Forgets what was collected so far; the capture goes on.
    void Clear() { logger->Clear(); }
    bool Mentions(const std::string& part) const {
        for (auto& text : logger->Texts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    std::shared_ptr<Kovrel::KDebug::MemoryLogger> logger;
};

} // namespace PindlewoodTests
