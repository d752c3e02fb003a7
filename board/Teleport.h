#pragma once

#include "board/SlotContent.h"
#include "utility/Event.h"
#include "utility/GridPoint.h"

#include <memory>
#include <optional>

// A slot modifier that carries every chip arriving in its slot over to a target slot elsewhere
// on the field, as soon as the chip has come near the middle of the teleport's slot and the target
// has room; the chip falls on from there by the usual rules. A chip that waits while the target
// is full goes over when the target's content leaves. Hits never reach it.
//
// Its slot's content arrivals and the target's departures raise a request; the teleport's routine
// on the field's scheduler handles it in its next step. The routine only moves a chip that is
// still the live current content of the teleport's slot into a target that can take it, so no
// chip that fell past, died or entered the target meanwhile is lost.
namespace KMatchThree::Core {

class Chip;
class Slot;

class Teleport : public SlotModifier {
public:
    // Within this distance of its slot's centre a chip is carried over.
    static constexpr float ArrivalDistance = 0.14f;

    // The slot chips go to, looked up when the teleport enters its slot; none when the target
    // coordinate names no slot, and then the teleport does nothing.
    std::shared_ptr<Slot> targetSlot() const { return targetRef.lock(); }
    // Set by the design's CoordinateVariable.
    Platform::GridPoint targetCoord;
    // A content arrived here or left the target since the last check.
    bool requested = false;

    // Looks up the target and, when there is one, listens to both slots and starts the routine.
    void OnChangeSlot() override;
    // Raises the request; the content is not looked at.
    void TryToTeleport(const std::shared_ptr<SlotContent>& content);

    // The slot content's variables, then CoordinateVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // Stops listening to the slots.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

private:
    static Kovrel::Routine Logic(std::shared_ptr<Teleport> self, std::shared_ptr<Slot> source);
    // The chip is still the live current content of the source, not on its way out.
    static bool IsWaitingIn(const std::shared_ptr<Chip>& chip, const Slot& source);
    // The target is on the board, enabled and holds neither chip nor block.
    bool CanReceive(const std::shared_ptr<Slot>& target) const;
    void StopListening();

    std::weak_ptr<Slot> targetRef;
    std::weak_ptr<Slot> sourceRef;
    std::optional<Kovrel::EventToken> arrivalToken;
    std::optional<Kovrel::EventToken> departureToken;
};

} // namespace KMatchThree::Core
