#include "board/Teleport.h"

#include "board/Chip.h"
#include "board/CoordinateVariable.h"
#include "board/Field.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/SpaceContext.h"

namespace KMatchThree::Core {

Kovrel::Routine Teleport::GetVariblesTypes() const {
    co_yield SlotModifier::GetVariblesTypes();
    co_yield &Kovrel::Utilities::TypeOf<CoordinateVariable>();
}

void Teleport::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    SlotModifier::SetupVariable(variable);
    if (auto coordinate = std::dynamic_pointer_cast<CoordinateVariable>(variable))
        targetCoord = coordinate->value;
}

void Teleport::TryToTeleport(const std::shared_ptr<SlotContent>&) {
    requested = true;
}

void Teleport::OnChangeSlot() {
    SlotModifier::OnChangeSlot();
    auto context = Context();
    auto map = context ? context->GetArgument<Slots>() : nullptr;
    auto target = map ? map->Get(targetCoord) : nullptr;
    targetRef = target;
    auto source = slotModule ? slotModule->Slot() : nullptr;
    auto owner = field();
    if (!target || !source || !owner) return;
    // A teleport enters its slot once; should it move, it follows its new slot with one routine.
    bool running = !sourceRef.expired();
    StopListening();
    std::weak_ptr<Teleport> weak = SharedAs<Teleport>();
    auto request = [weak](const std::shared_ptr<SlotContent>& content) {
        if (auto self = weak.lock()) self->TryToTeleport(content);
    };
    arrivalToken = source->onAddContent.Add(request);
    departureToken = target->onRemoveContent.Add(request);
    sourceRef = source;
    if (!running) owner->Scheduler().Start(Logic(SharedAs<Teleport>(), source));
}

void Teleport::OnRemoveFromSpace(Platform::PlaySpace& space) {
    StopListening();
    sourceRef.reset();
    SlotModifier::OnRemoveFromSpace(space);
}

void Teleport::StopListening() {
    if (auto source = sourceRef.lock(); source && arrivalToken) source->onAddContent.Remove(*arrivalToken);
    if (auto target = targetRef.lock(); target && departureToken)
        target->onRemoveContent.Remove(*departureToken);
    arrivalToken.reset();
    departureToken.reset();
}

bool Teleport::IsWaitingIn(const std::shared_ptr<Chip>& chip, const Slot& source) {
    return chip && chip->IsAlive() && !chip->destroying() && source.GetCurrentContent() == chip;
}

bool Teleport::CanReceive(const std::shared_ptr<Slot>& target) const {
    if (!target || !target->IsAlive() || !target->IsEnabled()) return false;
    auto context = Context();
    auto map = context ? context->GetArgument<Slots>() : nullptr;
    if (!map || map->Get(target->coordinate) != target) return false;
    return !target->HasBaseContent<Chip>() && !target->HasBaseContent<Block>();
}

Kovrel::Routine Teleport::Logic(std::shared_ptr<Teleport> self, std::shared_ptr<Slot> source) {
    while (self->IsAlive()) {
        if (self->requested) {
            auto chip = std::dynamic_pointer_cast<Chip>(source->GetCurrentContent());
            if (!IsWaitingIn(chip, *source) || !self->CanReceive(self->targetSlot())) {
                self->requested = false;
            } else {
                chip->toLand = true;
                // Until the chip is near the middle of the slot, or is no longer ours to carry.
                while (IsWaitingIn(chip, *source) && chip->localPosition().Magnitude() > ArrivalDistance) {
                    co_yield Kovrel::NextFrame{};
                    if (!self->IsAlive()) co_return;
                }
                // Anything may have changed while the chip came in: a chip that left, died or
                // started its destruction stays where it is, and so does every chip when the target
                // filled up or left the board. The request stays for the next look.
                auto target = self->targetSlot();
                if (IsWaitingIn(chip, *source) && self->CanReceive(target)) {
                    target->AddContent(chip);
                    chip->SetLocalPosition({});
                    chip->Show();
                    self->requested = false;
                }
            }
        }
        co_yield Kovrel::NextFrame{};
    }
}

} // namespace KMatchThree::Core
