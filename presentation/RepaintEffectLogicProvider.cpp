/*
 * Finds the effect's body, tints it from the palette of the context and then sets its sprites by
 * colour ID. Logic picks the callback and hands it to a coroutine that does the work without ever
 * yielding.
 */
#include "presentation/RepaintEffectLogicProvider.h"

#include "board/ItemColorPalette.h"
#include "board/SetSpriteRepaint.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TintRepaint.h"

namespace Kovrel::Effects {

namespace {
// Takes its pointers by value, so the coroutine frame owns them however late it runs.
Kovrel::Routine Paint(std::shared_ptr<Platform::SpaceContext> context, std::shared_ptr<RepaintCallback> callback,
                      std::shared_ptr<Effect> effect) {
    auto body = effect ? effect->effectBody() : nullptr;
    auto object = body ? body->Owner() : nullptr;
    if (!callback || !object)
        co_return;
    // A missing context or palette skips only the tinting; the sprites below need just the
    // colour's ID.
    if (auto palette = context ? context->GetMember<KMatchThree::Core::ItemColorPalette>() : nullptr)
        KMatchThree::Core::ItemColorPaletteExtensions::Repaint(*object, *palette, callback->colorInfo);
    KMatchThree::Core::SetSpriteRepaint::Repaint(*object, callback->colorInfo.ID);
}
} // namespace

bool RepaintEffectLogicProvider::IsSuitable(const EffectBody& body) const {
    auto object = body.Owner();
    return object && !object->GetComponentsInChildren<Platform::TintRepaint>(true).empty();
}

// The callback list is searched here, while the reference to it is still valid, and not inside the
// coroutine.
Kovrel::Routine RepaintEffectLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext> context,
                                                  const EffectCallbacks& callbacks, std::shared_ptr<Effect> effect) const {
    return Paint(std::move(context), FindCallback<RepaintCallback>(callbacks), std::move(effect));
}

} // namespace Kovrel::Effects
