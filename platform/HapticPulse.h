#pragma once

#include <vector>

// Device vibration: a vibration of a given length and a haptic tap of a given style. Headless,
// nothing shakes: every request that the vibration setting lets through is recorded in order,
// so tests read what was asked; the window face passes the same requests to the device. Taps do
// nothing on devices without haptic styles (SupportsTaps false), and neither kind on devices
// that cannot vibrate. Main thread only.
namespace Platform {

class HapticPulse {
public:
    enum class Style { Peek = 0, Pop = 1 };
    enum class Kind { Vibration, Tap };

    struct Request {
        Kind kind = Kind::Vibration;
        // Seconds, for a vibration.
        float length = 0;
        // For a tap.
        Style style = Style::Peek;
    };

    static void Vibrate(float seconds);
    static void Tap(Style style);

    // The player's vibration setting; on at start.
    static bool IsEnabled() { return State().enabled; }
    static void SetEnabled(bool value) { State().enabled = value; }
    // What the device offers; headless both are on.
    static bool CanVibrate() { return State().canVibrate; }
    static void SetCanVibrate(bool value) { State().canVibrate = value; }
    static bool SupportsTaps() { return State().supportsTaps; }
    static void SetSupportsTaps(bool value) { State().supportsTaps = value; }

    static const std::vector<Request>& Requests() { return State().requests; }
    static void ClearRequests() { State().requests.clear(); }

private:
    struct Data {
        bool enabled = true;
        bool canVibrate = true;
        bool supportsTaps = true;
        std::vector<Request> requests;
    };
    static Data& State();
};

} // namespace Platform
