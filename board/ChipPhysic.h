#pragma once

#include "board/LevelContent.h"

#include <memory>

// The level's falling rule and falling settings. One per field: the field build clones the
// prototype the level record names and registers it, and every chip takes the first physic of the
// field context when it joins. GetFallingSlot turns a slot's falling map and its neighbourhood into
// the one slot a chip standing there falls to next; the speeds and bounce settings are read by the
// chips' falling and bounce routines.
namespace KMatchThree::Core {

class ExplosionParameters;
class Slot;

class ChipPhysic : public LevelContent {
public:
    // Per axis, the distance below which the falling path walk uses the raw offset instead of a
    // unit step.
    static constexpr float offsetThreshold = 0.1f;

    // World units per second squared of space-clock time (one slot is 0.7 units).
    float acceleration = 20;
    // Units per second.
    float speedMax = 17;
    float speedInitial = 4;
    // Whether chips bounce: impulses on chip icons and the push around a landing chip.
    bool bouncing = false;
    // An impulse at or below this lets a resting bounce stop.
    float impulsMin = 0.5f;
    // The largest impulse an icon keeps.
    float impulsMax = 6;
    // The push around a chip when it lands while bouncing is on.
    std::shared_ptr<ExplosionParameters> landBouncing;

    ChipPhysic();

    // The slot exists, is alive and holds neither a chip nor a block.
    static bool IsAvailableForFalling(const std::shared_ptr<Slot>& slot);

    // The next slot for a chip standing in `slot`; none means the chip stays. Chips ask only for a
    // live slot without a block that has a falling direction.
    virtual std::shared_ptr<Slot> GetFallingSlot(const std::shared_ptr<Slot>& slot) = 0;
    // At the start of every gravity phase, before the slot map is baked again.
    virtual void OnStartGravity() {}

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // A physic has no body.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }

    // After the level content keys: "acceleration", "speedMax", "speedInitial", "bouncing" and,
    // only while bouncing is on, "impulsMin", "impulsMax", "landBouncing".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // The same keys; the bounce keys only when the "bouncing" just read is on.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
