/*
 * Walks the registered generators in order and stops at the first that yields a living chip, so
 * one call announces at most one chip.
 */
#include "board/ChipGeneratorController.h"

#include "board/Chip.h"
#include "board/ChipGenerator.h"
#include "board/LevelEvents.h"

namespace KMatchThree::Core {

bool ChipGeneratorController::Generate() {
    // Generators may join or leave while one generates (through the events it raises).
    auto walk = generators;
    for (auto& generator : walk) {
        if (!generator || !generator->IsActual() || !generator->IsEmpty())
            continue;
        // GetNext comes after both checks because it can take a record out of a charge for good.
        auto chip = generator->Generate(generator->GetNext());
        if (!chip || !chip->IsAlive())
            continue;
        if (events)
            events->onGenerate.Raise(chip);
        return true;
    }
    return false;
}

const Kovrel::Utilities::TypeInfo& ChipGeneratorController::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<ChipGeneratorController>();
}

} // namespace KMatchThree::Core
