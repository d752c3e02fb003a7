#pragma once

#include <string>

// Lets a piece of start-up work through once per run, by key ("PlayerData", "StoreItem"), however
// often the launch step that asks is run. Main thread only.
namespace Platform {

class FirstAccessGate {
public:
    // True the first time the key asks in this run; false ever after.
    static bool Pass(const std::string& key);
    static bool WasPassed(const std::string& key);
    // A new run (tests).
    static void Reset();
};

} // namespace Platform
