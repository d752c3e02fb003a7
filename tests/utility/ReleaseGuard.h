#pragma once

#include <string>
#include <utility>
#include <vector>

// Notes its release in a test's log, the way a pool ticket or a locker held by a routine would, so
// that the routine tests see when a finished, stopped or failing routine lets go of what it holds.
namespace PindlewoodTests {

class ReleaseGuard {
public:
    ReleaseGuard(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    ~ReleaseGuard() { log.push_back("released " + name); }

private:
    std::vector<std::string>& log;
    std::string name;
};

} // namespace PindlewoodTests
