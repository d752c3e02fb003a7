#pragma once

#include "platform/Component.h"

#include <string>

// Plays the named clips of a body (to be completed).
namespace Platform {

class ClipPlayer : public ComponentOf<ClipPlayer> {
public:
    void ShowLastFrame(const std::string&) {}
};

} // namespace Platform
