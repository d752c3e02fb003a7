#pragma once

#include "board/BlockChip.h"

#include <memory>

// A blocker chip that spreads: after each move in which the player destroyed no virus, every
// group of touching viruses takes over one chip beside it (the virus reaction). Hits and matches
// beside it destroy it like any blocker chip; its destruction tells the reaction that this move
// hit a virus.
namespace KMatchThree::Core {

class ExplosionParameters;
class VirusReaction;

class Virus : public BlockChip {
public:
    Virus();

    // The field's virus reaction, made by the first virus that joins the field.
    std::shared_ptr<VirusReaction> reaction;
    // The push given to the chips around a slot that a virus has just taken.
    std::shared_ptr<ExplosionParameters> eating;

    // The chip steps, then the field's reaction.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Marks the move as one that hit a virus, then the blocker chip's destruction. A virus
    // removed without a hit (eaten, HideAndKill) marks nothing.
    Kovrel::Routine Destroying() override;

    // The slot content keys, then "eating".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
