#pragma once

#include "utility/Event.h"
#include <string>

// What the game tells the engine about itself and asks of the device: the frame rate it aims
// for, whether the screen may sleep, and the product's name, company and version (shown by the
// "Copyright" label). The window face reads the frame rate and the sleep time-out. Main thread
// only.
namespace Platform {

class Application {
public:
    // The kinds of device the game runs on; this build always runs as a Linux player, tests may
    // pretend otherwise.
    enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, IPhonePlayer, Android };

    // Sleep time-outs in seconds, or one of these.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    static const std::string& ProductName();
    static const std::string& CompanyName();
    // The build's version ("0.1.0").
    static const std::string& Version();

    static RuntimePlatform RunningPlatform();
    static void SetRunningPlatform(RuntimePlatform value);

    // Raised by the window when the screen changes size.
    static Kovrel::Event<>& ScreenResized();
    // The values a fresh process starts with (tests).
    static void Reset();
};

} // namespace Platform
