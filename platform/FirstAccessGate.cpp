/*
 * Remembers passed keys in one function-local static set shared by all three methods.
 */
#include "platform/FirstAccessGate.h"

#include <set>

namespace Platform {

namespace {

std::set<std::string>& Passed() {
    static std::set<std::string> passed;
    return passed;
}

} // namespace

// The insert's flag is false for a duplicate key.
bool FirstAccessGate::Pass(const std::string& key) { return Passed().insert(key).second; }

bool FirstAccessGate::WasPassed(const std::string& key) { return Passed().count(key) != 0; }

void FirstAccessGate::Reset() { Passed().clear(); }

} // namespace Platform
