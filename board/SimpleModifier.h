#pragma once

#include "board/SlotContent.h"

// A layered modifier under the chip of a slot, hit together with the chip. Unlike jelly it stays
// listed in its slot while its destruction plays, until the destroying sequence breaks it out.
// Its layers and rewards come from its prototype (a new one has none).
namespace KMatchThree::Core {

class SimpleModifier : public LayeredContent<SlotModifier> {
public:
    // Plays "LayerDown" once; the count is not used.
    void OnChangeLayer(int layer) override;
    // Plays "Destroying" to its end.
    Kovrel::Routine Destroying() override;

private:
    static Kovrel::Routine DestroyingOf(std::shared_ptr<SimpleModifier> self);
};

} // namespace KMatchThree::Core
