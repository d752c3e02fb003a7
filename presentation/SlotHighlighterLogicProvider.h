#pragma once

#include "board/Effect.h"
#include "platform/Component.h"

// Marks the body of a slot highlight; the body carries a field-area renderer on itself or below.
namespace Kovrel::Effects {

class SlotHighlighterEffectTag final : public Platform::ComponentOf<SlotHighlighterEffectTag> {};

// Flashes the area of a group of slots around its centre slot in the group's colour (the
// centre's current colour when the group has none): over 0.4 s of the space clock the texture
// grows from a hundredth to twice its size and the tint fades out. While it plays it holds a
// ticket of the field's matching pool, so the pass that hit the group does not end before the
// flash has faded; the ticket goes back once, when the flash ends or its effect is stopped.
class SlotHighlighterLogicProvider final : public IEffectLogicProvider {
public:
    using Callback = SlotHighlightCallback;
    // The length of the flash, in seconds of the space clock.
    static constexpr float Duration = 0.4f;

    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
