#pragma once

#include "board/LevelGameplay.h"
#include "utility/Routine.h"

#include <memory>
#include <vector>

// The falling phase of the turn loop: every chip on the board starts its fall, the field's chip
// generator controller is asked for one new chip per frame (with a pause of 0.1 s of space-clock
// time after each chip it made) and the phase lasts until nothing is generated and every chip is
// stable; then the chips stop once they have settled and the phase waits for their routines to
// end. A phase in which anything fell or was generated fills the gravity reactions; matching
// follows. The chip limiter recognises this task among the started ones by its registered name.
namespace KMatchThree::Core {

class Chip;
class ChipGeneratorController;
class ChipPhysic;
class Slots;

class GravityTask : public LevelGameplay::InternalTask {
public:
    // The pause after a generated chip before the controller is asked again, in seconds.
    static constexpr double generationGap = 0.1;

    // Taken by OnCreate; held weakly (the field owns them, the gameplay this task).
    std::shared_ptr<Slots> slots() const { return slotsRef.lock(); }
    std::shared_ptr<ChipPhysic> physic() const { return physicRef.lock(); }
    std::shared_ptr<ChipGeneratorController> generator() const { return generatorRef.lock(); }
    // The chips of the phase: those on the board at its start and those generated during it.
    std::vector<std::shared_ptr<Chip>> chips;

    // The base step, then the gameplay's slot map and the physic and controller of its context.
    void OnCreate() override;
    Kovrel::Routine Logic() override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<GravityTask> self);

    std::weak_ptr<Slots> slotsRef;
    std::weak_ptr<ChipPhysic> physicRef;
    std::weak_ptr<ChipGeneratorController> generatorRef;
};

} // namespace KMatchThree::Core
