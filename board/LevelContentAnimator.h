#pragma once

#include "board/PuzzleSimulation.h"
#include "utility/Routine.h"

#include <memory>
#include <string>

namespace Platform {
class ClipPlayer;
class SoundPlayer;
} // namespace Platform

// The per-content queue of animation layers (to be completed).
namespace KMatchThree::Core {

class LevelContent;

class LevelContentAnimator {
public:
    class OneShotLayer;

    explicit LevelContentAnimator(const std::shared_ptr<LevelContent>&) {}

    std::shared_ptr<Platform::ClipPlayer> animator;
    std::shared_ptr<Platform::SoundPlayer> sound;

    void SetSimulation(std::shared_ptr<PuzzleSimulation> value) { simulation = std::move(value); }
    bool HasClip(const std::string&) const { return false; }
    bool HasActiveLayer() const { return false; }
    std::shared_ptr<OneShotLayer> PlayClip(const std::string&) { return nullptr; }
    Kovrel::Routine PlayClipAndWait(const std::string&) { return {}; }

private:
    std::shared_ptr<PuzzleSimulation> simulation;
};

} // namespace KMatchThree::Core
