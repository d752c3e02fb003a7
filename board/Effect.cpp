#include "board/Effect.h"

#include "board/Field.h"
#include "platform/AssetCatalog.h"

namespace Kovrel::Effects {

std::shared_ptr<Effect> Effect::Emit(KMatchThree::Field& field, const std::string& name, Platform::Vector2 position,
                                     std::vector<std::shared_ptr<EffectCallback>> callbacks) {
    if (name.empty() || !Platform::AssetCatalog::Main().FindBody(name))
        return nullptr;
    auto effect = std::make_shared<Effect>();
    effect->SetBodyName(name);
    effect->SetPosition(position);
    effect->callbacks = std::move(callbacks);
    field.AddContent(effect);
    return effect;
}

const Kovrel::Utilities::TypeInfo& Effect::GetContentBaseType() const { return Kovrel::Utilities::TypeOf<Effect>(); }

} // namespace Kovrel::Effects
