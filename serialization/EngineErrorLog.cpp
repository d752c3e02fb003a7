/*
 * Passes error texts to a replaceable sink, or to standard error while none is set.
 */
#include "serialization/EngineErrorLog.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace Kovrel::Serialization {

namespace {
std::mutex guard;
EngineErrorLog::Sink& CurrentSink() {
    static EngineErrorLog::Sink sink;
    return sink;
}
} // namespace

void EngineErrorLog::Write(const std::string& text) {
    // The sink runs under this lock, which is not recursive, so a sink must not call Write or
    // SetSink.
    std::lock_guard lock(guard);
    if (auto& sink = CurrentSink())
        sink(text);
    else
        std::cerr << "[engine error] " << text << '\n';
}

EngineErrorLog::Sink EngineErrorLog::SetSink(Sink sink) {
    std::lock_guard lock(guard);
    return std::exchange(CurrentSink(), std::move(sink));
}

} // namespace Kovrel::Serialization
