#pragma once

#include <memory>

// The switches under which a field plays: sounds, animations, effects, waits and bodies. A field
// hands its simulation to all its contents; the general one allows everything, the fast-forward
// one (used while the end of a level plays out at high speed) nothing.
namespace KMatchThree::Core {

class PuzzleSimulation {
public:
    virtual ~PuzzleSimulation() = default;
    virtual bool AllowSounds() const = 0;
    virtual bool AllowAnimations() const = 0;
    virtual bool AllowEffects() const = 0;
    virtual bool AllowToWait() const = 0;
    virtual bool AllowBodies() const = 0;
};

class GeneralPuzzleSimulation final : public PuzzleSimulation {
public:
    bool AllowSounds() const override { return true; }
    bool AllowAnimations() const override { return true; }
    bool AllowEffects() const override { return true; }
    bool AllowToWait() const override { return true; }
    bool AllowBodies() const override { return true; }
};

class FastForwardSimulation final : public PuzzleSimulation {
public:
    bool AllowSounds() const override { return false; }
    bool AllowAnimations() const override { return false; }
    bool AllowEffects() const override { return false; }
    bool AllowToWait() const override { return false; }
    bool AllowBodies() const override { return false; }
};

} // namespace KMatchThree::Core

namespace KMatchThree {

// Content that is told when its field's simulation changes.
class IPuzzleSimulationSensitive {
public:
    virtual ~IPuzzleSimulationSensitive() = default;
    virtual void OnChangeSimulation(std::shared_ptr<Core::PuzzleSimulation> simulation) = 0;
};

} // namespace KMatchThree
