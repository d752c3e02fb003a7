#pragma once

#include "board/Chip.h"

#include <optional>
#include <string>

// Bombs: special chips that sit, fall and match like any chip, and whose destruction is an
// explosion. Whatever sets a bomb off hits it; the board's destroying sequence then runs the
// bomb's Exploding (through Destroying) inside the matching pass that holds its ticket, so the
// pass cannot end before the explosion and whatever it set off have ended. The kinds (the area
// bomb, the lined, jumping and node bombs) define the explosion.
namespace KMatchThree::Core {

// The player actions that set a bomb off directly (flags): a second tap on the selected bomb, a
// swap. The swap rule set sets a bomb off for an action only when the bomb holds every bit of it,
// so a bomb with Default goes off only by being hit.
enum class BombActivationType { Default = 0, DoubleTap = 1, Swap = 2 };

constexpr BombActivationType operator|(BombActivationType a, BombActivationType b) {
    return static_cast<BombActivationType>(static_cast<int>(a) | static_cast<int>(b));
}
// Whether `flags` holds every bit of `action`; Default is held by nothing.
constexpr bool Answers(BombActivationType flags, BombActivationType action) {
    return action != BombActivationType::Default &&
           (static_cast<int>(flags) & static_cast<int>(action)) == static_cast<int>(action);
}

class BombChipBase : public DestroyableContent<Chip> {
public:
    BombActivationType activationType = BombActivationType::Default;
    // The sprite the chain and tap rule sets lay over a chip that is to become this bomb.
    std::optional<std::string> overlayID;

    // The destroying step of the board's sequence: the explosion, to its end.
    Kovrel::Routine Destroying() override { return Exploding(); }
    // What the bomb does to the field.
    virtual Kovrel::Routine Exploding() = 0;

    // The slot content keys, then "overlay", then "activationType".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    BombChipBase() = default;
};

} // namespace KMatchThree::Core
