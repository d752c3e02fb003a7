#pragma once

#include "platform/SaveModule.h"

#include <memory>

// The player's vibration setting kept in the game settings, so that a device told not to vibrate
// stays quiet at the next start. The start-up hands it to HapticPulse (Apply); Set changes both
// at once. Stored key "enabled"; on at first. Main thread only.
namespace Platform {

class HapticSettings final : public SaveModule {
public:
    bool enabled = true;

    // The module of the main game settings.
    static std::shared_ptr<HapticSettings> Get();
    // The stored setting becomes HapticPulse's.
    static void Apply();
    // Sets HapticPulse's setting and stores it.
    static void Set(bool enabled);

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
