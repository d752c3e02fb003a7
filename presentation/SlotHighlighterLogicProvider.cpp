#include "presentation/SlotHighlighterLogicProvider.h"

#include "board/Field.h"
#include "board/ItemColorPalette.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "platform/EaseCurve.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "presentation/SlotRenderer.h"

#include <optional>

namespace Kovrel::Effects {

namespace {

using KMatchThree::Core::MatchingPool;
using KMatchThree::Core::SlotRenderer;

std::shared_ptr<SlotRenderer> RendererOf(const EffectBody& body) {
    auto object = body.Owner();
    return object ? object->GetComponentInChildren<SlotRenderer>(true) : nullptr;
}

Kovrel::Routine Flash(std::shared_ptr<SlotHighlightCallback> callback, std::shared_ptr<Effect> effect) {
    auto body = effect ? effect->effectBody() : nullptr;
    auto renderer = body ? RendererOf(*body) : nullptr;
    if (!renderer || !callback || !callback->center)
        co_return;
    const auto& center = callback->center;
    auto field = center->field();
    auto fieldContext = field ? field->GetContext() : effect->Context();
    auto palette = fieldContext ? fieldContext->GetMember<KMatchThree::Core::ItemColorPalette>() : nullptr;

    std::vector<Platform::GridPoint> cells;
    for (auto& slot : callback->slots)
        if (slot)
            cells.push_back({slot->coordinate.x - center->coordinate.x, slot->coordinate.y - center->coordinate.y});
    const auto color = callback->colorInfo.IsKnown() ? callback->colorInfo : center->GetCurrentColor();
    if (palette)
        if (auto object = body->Owner())
            KMatchThree::Core::ItemColorPaletteExtensions::Repaint(*object, *palette, color);

    renderer->RebuildImmediate(cells);
    auto material = renderer->Owner() ? renderer->Owner()->GetComponent<Platform::MeshRenderer>() : nullptr;
    // The repaint and the fade share the renderer's one tint here: the fade keeps the colour and
    // takes the alpha.
    Platform::Color tint = material ? material->GetColor().WithAlpha(1) : Platform::Color::White();

    const Platform::SpaceClock* clock = effect->Clock();
    auto context = effect->Context();
    // Released when the flash ends and when its routine is stopped (the effect killed, the space
    // gone). A flash outside a pass has no pass to hold open and plays without one.
    std::optional<MatchingPool::Ticket> ticket;
    if (context)
        if (auto pool = MatchingPool::Get(*context); pool->IsOpen())
            ticket.emplace(pool->Use());
    for (float t = 0; t < 1; t += (clock ? clock->DeltaTime() : 0.0f) / SlotHighlighterLogicProvider::Duration) {
        const float s = 0.01f + (2.0f - 0.01f) * t;
        tint.a = Platform::EaseCurve::Evaluate(Platform::EaseCurve::OutCubic, 1 - t);
        if (material) {
            material->SetTextureScale(Platform::MeshRenderer::MainTexture, {1 / s, 1 / s});
            material->SetColorProperty(Platform::MeshRenderer::TintColor, tint);
        }
        co_yield Kovrel::NextFrame{};
        // Without a clock no time passes: end rather than flash for ever.
        if (!clock)
            break;
    }
    ticket.reset();
    renderer->RebuildImmediate({});
}

} // namespace

bool SlotHighlighterLogicProvider::IsSuitable(const EffectBody& body) const {
    return body.Find<SlotHighlighterEffectTag>() != nullptr;
}

Kovrel::Routine SlotHighlighterLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>,
                                                    const EffectCallbacks& callbacks,
                                                    std::shared_ptr<Effect> effect) const {
    return Flash(FindCallback<SlotHighlightCallback>(callbacks), std::move(effect));
}

} // namespace Kovrel::Effects
