#pragma once

#include <functional>
#include <string>

// The engine's own error log, apart from the log hub: the range packers report the texts they
// cannot read here. It writes to standard error until the platform layer (or a test) routes it
// elsewhere.
namespace Kovrel::Serialization {

class EngineErrorLog {
public:
    using Sink = std::function<void(const std::string&)>;

    static void Write(const std::string& text);
    // Replaces the sink and returns the one it replaced; an empty sink restores standard error.
    static Sink SetSink(Sink sink);
};

} // namespace Kovrel::Serialization
