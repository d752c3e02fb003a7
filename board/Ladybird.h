#pragma once

#include "board/Ingredient.h"
#include "board/Reaction.h"
#include "platform/SideFlags.h"
#include "utility/GridPoint.h"

#include <memory>
#include <optional>
#include <vector>

// An ingredient that walks. After each move of the player every ladybird that nothing else has
// moved since its last walk turns to a destroyable chip beside it, eats it and steps into its
// slot; ladybirds moved by a fall skip that turn. Collected on a target it turns upward, takes off
// and flies off the field for 4 s, staying on the field without a slot where its flight ends.
// Its turning, walking and flying run on the engine's frame time.
namespace KMatchThree::Core {

class ExplosionParameters;
class Slot;

class Ladybird : public Ingredient {
public:
    // Runs the walks of all ladybirds after a move (priority 3, after the virus and the
    // ingredients). The ladybirds choose in turn from one shared list of free chips, so two never
    // walk into the same slot. The first ladybird of a field makes it, and the first run without
    // a ladybird in a slot kills it.
    class LadybirdMoveReaction : public Reaction {
    public:
        int GetPriority() const override { return 3; }
        Type GetReactionType() const override { return Type::Move; }
        Kovrel::Routine React() override;

    private:
        static Kovrel::Routine ReactOf(std::shared_ptr<LadybirdMoveReaction> self);
    };

    using Targets = std::shared_ptr<std::vector<std::shared_ptr<Slot>>>;

    static constexpr float TurnTime = 0.3f;
    static constexpr float WalkTime = 0.8f;
    static constexpr float FlightTime = 4.0f;

    Ladybird();

    // Where the ladybird was last placed by its own walk (or first entered a slot); none before.
    std::optional<Platform::GridPoint> lastCoord;
    // The straight side it faces.
    Platform::SideFlags side = Platform::SideFlags::Right;
    // The push given to the chips around it when it starts a walk and when it takes off.
    std::shared_ptr<ExplosionParameters> moveExplosion;

    // One walk: picks a free neighbour still in `targets` (taking it out), turns to it, eats its
    // chip and walks in. Ends at once when no neighbour is free.
    Kovrel::Routine Move(Targets targets);

    // The chip steps, the field's walking reaction, a facing drawn with the key "InitialSide",
    // and the body's sorting group at order 5.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Remembers the first slot it enters.
    void OnChangeSlot() override;

    // The slot content keys, then "moveExplosion".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // Turns upward, pushes its neighbours, leaves its slot and flies off.
    Kovrel::Routine Collecting() override;

private:
    static Kovrel::Routine MoveOf(std::shared_ptr<Ladybird> self, Targets targets);
    static Kovrel::Routine CollectingOf(std::shared_ptr<Ladybird> self);
    // Turns from one direction to another the shorter way in TurnTime, easing in.
    static Kovrel::Routine Turn(std::shared_ptr<Ladybird> self, float from, float to);
    // The direction, with the body turned to it.
    void Face(float degrees);
    void SetSortingOrder(int order);
};

} // namespace KMatchThree::Core
