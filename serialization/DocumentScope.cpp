/*
 * Keeps a chain of open document scopes for each thread and puts the innermost name in front of
 * logged texts. Each scope remembers the one around it and restores it when destroyed, so scopes
 * must end in the reverse order of their opening.
 */
#include "serialization/DocumentScope.h"

#include "utility/KDebug.h"

namespace Kovrel::Serialization {

namespace {

thread_local DocumentScope* innermost = nullptr;

} // namespace

DocumentScope::DocumentScope(std::string name) : outer(innermost), name(std::move(name)) { innermost = this; }

DocumentScope::~DocumentScope() { innermost = outer; }

const std::string& DocumentScope::Current() {
    // Static, so the returned reference stays valid when no scope is open.
    static const std::string none;
    return innermost ? innermost->name : none;
}

std::string DocumentScope::Named(const std::string& text) {
    if (!innermost)
        return text;
    return innermost->name + ": " + text;
}

void DocumentScope::LogError(const std::string& text) { KDebug::Log::Error(Named(text)); }

void DocumentScope::LogCurrentException() {
    std::exception_ptr error = std::current_exception();
    if (!innermost) {
        KDebug::Log::Exception(error);
        return;
    }
    // Stays as the message for a thrown object that is not a std::exception.
    std::string what = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // The original error travels inside the new one, so its type is not lost.
    KDebug::Log::Exception(std::make_exception_ptr(DocumentError(Named(what), error)));
}

} // namespace Kovrel::Serialization
