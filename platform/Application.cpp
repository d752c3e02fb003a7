/*
 * Holds the process-wide settings behind the static accessors. The changeable ones sit together in
 * one State object, while the names, the version and the resize event are separate statics made on
 * first use.
 */
#include "platform/Application.h"

#ifndef PINDLEWOOD_VERSION
// Used when the build does not define a version itself.
#define PINDLEWOOD_VERSION "0.0.0"
#endif

namespace Platform {

namespace {

// The initialisers here are also what Reset restores, so a new field needs its fresh-process value
// as its default.
struct State {
    // The engine's own default: as fast as the device allows.
    int targetFrameRate = -1;
    int sleepTimeout = Application::SystemSetting;
    Application::RuntimePlatform platform = Application::RuntimePlatform::LinuxPlayer;
};

State& Current() {
    static State state;
    return state;
}

} // namespace

int Application::TargetFrameRate() { return Current().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) { Current().targetFrameRate = framesPerSecond; }

int Application::SleepTimeout() { return Current().sleepTimeout; }

void Application::SetSleepTimeout(int value) { Current().sleepTimeout = value; }

const std::string& Application::ProductName() {
    static const std::string name = "Pindlewood";
    return name;
}

const std::string& Application::CompanyName() {
    static const std::string name = "Pindlewood";
    return name;
}

const std::string& Application::Version() {
    static const std::string version = PINDLEWOOD_VERSION;
    return version;
}

Application::RuntimePlatform Application::RunningPlatform() { return Current().platform; }

void Application::SetRunningPlatform(RuntimePlatform value) { Current().platform = value; }

// Replaces the whole State at once; listeners of ScreenResized are kept outside it and stay
// subscribed.
void Application::Reset() { Current() = State{}; }

Kovrel::Event<>& Application::ScreenResized() {
    static Kovrel::Event<> event;
    return event;
}

} // namespace Platform
