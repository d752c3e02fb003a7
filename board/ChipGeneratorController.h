#pragma once

#include "board/LevelContent.h"

#include <memory>
#include <vector>

// The one registry of a field's chip generators and chip limiters. The field build registers it
// before any slot content, so every generator and limiter finds it when it joins. The gravity
// task asks it for one chip per frame while chips fall; which generator makes that chip follows
// the order in which the generators registered.
namespace KMatchThree::Core {

class ChipGenerator;
class ChipLimiter;

class ChipGeneratorController : public LevelContent {
public:
    // In registration order; generators and limiters add and remove themselves.
    std::vector<std::shared_ptr<ChipGenerator>> generators;
    std::vector<std::shared_ptr<ChipLimiter>> limiters;
    // Set once a default generator of the field found no default plain chip to make, so that the
    // field reports it once rather than for every generator.
    bool missingDefaultChipReported = false;

    // Lets the first actual and empty generator that manages it make one chip, raises
    // LevelEvents::onGenerate with it and answers true; false when no generator made a chip.
    bool Generate();

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // The controller shows nothing.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

} // namespace KMatchThree::Core
