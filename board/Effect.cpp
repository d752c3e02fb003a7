/*
 * Creates short-lived effects by body name and runs their logic from placement to death. Emit
 * builds the effect and may add it to a field or space; OnAddToSpace then gathers one routine from
 * each provider its body chose in Awake and starts them together. When they have all ended, Run
 * kills the effect. An early kill goes through the same OnKill, so stopping, leaving and reporting
 * the end happen in one place.
 */
#include "board/Effect.h"

#include "board/Field.h"
#include "platform/AssetCatalog.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "utility/TypeCatalog.h"

#include <map>

namespace Kovrel::Effects {

// Providers.

const std::vector<std::shared_ptr<IEffectLogicProvider>>& EffectBody::allLogicProviders() {
    // The list is rebuilt in place when the catalogue's generation changes, so callers should copy
    // what they keep, as Awake does. The map outlives rebuilds and holds one instance per type,
    // which bodies made earlier go on sharing.
    static std::vector<std::shared_ptr<IEffectLogicProvider>> providers;
    static std::map<const Utilities::TypeInfo*, std::shared_ptr<IEffectLogicProvider>> made;
    static unsigned seen = ~0u;
    auto& catalog = Utilities::TypeCatalog::Application();
    // Types registered later (by a test module, for one) join; the instances made stay the same.
    if (seen == catalog.Generation())
        return providers;
    seen = catalog.Generation();
    providers.clear();
    const auto* contract = catalog.Find<IEffectLogicProvider>();
    if (!contract)
        return providers;
    for (auto& module : catalog.Modules())
        for (const auto* type : module->Types()) {
            if (type == contract || type->IsAbstract() || !type->CanCreate() || !contract->IsAssignableFrom(*type))
                continue;
            auto& instance = made[type];
            // A type that yielded no provider leaves an empty entry and is tried again at the next
            // rebuild.
            if (!instance)
                instance = std::dynamic_pointer_cast<IEffectLogicProvider>(type->CreateInstance());
            if (instance)
                providers.push_back(instance);
        }
    return providers;
}

void EffectBody::Awake() {
    EntityBody::Awake();
    logicProviders.clear();
    for (auto& provider : allLogicProviders())
        if (provider->IsSuitable(*this))
            logicProviders.push_back(provider);
}

// Emission.

const EffectCallbacks Effect::emptyCallbacks;

std::shared_ptr<Effect> Effect::Emit(const std::string& name, Platform::Vector2 position, EffectCallbacks callbacks) {
    // Checked before anything is built, so an unknown name costs no effect and callers must expect
    // none.
    if (name.empty() || !Platform::AssetCatalog::Main().HasBody<EffectBody>(name))
        return nullptr;
    auto effect = std::make_shared<Effect>();
    effect->SetBodyName(name);
    effect->SetPosition(position);
    effect->callbacks = std::move(callbacks);
    return effect;
}

std::shared_ptr<Effect> Effect::Emit(KMatchThree::Field& field, const std::string& name, Platform::Vector2 position,
                                     EffectCallbacks callbacks) {
    auto effect = Emit(name, position, std::move(callbacks));
    // Placement runs the first step of the logic, so the effect returned may already be dead; a
    // handler added to onEnd after that is not called.
    if (effect)
        field.AddContent(effect);
    return effect;
}

std::shared_ptr<Effect> Effect::Emit(KMatchThree::Field& field, const std::string& name, Platform::Vector2 position) {
    return Emit(field, name, position, emptyCallbacks);
}

std::shared_ptr<Effect> Effect::Emit(Platform::PlaySpace& space, const std::string& name, Platform::Vector2 position,
                                     EffectCallbacks callbacks) {
    auto effect = Emit(name, position, std::move(callbacks));
    if (effect)
        space.Add(effect);
    return effect;
}

// Life.

std::shared_ptr<EffectBody> Effect::effectBody() const { return std::dynamic_pointer_cast<EffectBody>(Body()); }

// The handle is stored only after Start returns, so this is false during the first step. The weak
// reference also makes it false once the space is gone.
bool Effect::IsRunning() const {
    auto space = logicSpace.lock();
    return logic && space && space->Scheduler().IsRunning(logic);
}

const Kovrel::Utilities::TypeInfo& Effect::GetContentBaseType() const { return Kovrel::Utilities::TypeOf<Effect>(); }

std::shared_ptr<Platform::EntityBody> Effect::CreateBodyComponent() const { return std::make_shared<EffectBody>(); }

void Effect::OnAddToSpace(Platform::PlaySpace& space) {
    LevelContent::OnAddToSpace(space);
    auto body = effectBody();
    if (!body) {
        Kill();
        return;
    }
    // The first step runs now, inside the placement: the body shows from it on, in its place
    // under the field's root when the effect is on a field.
    if (auto owner = field(); owner && owner->root)
        if (auto object = BodyObject()) {
            object->SetParent(owner->root);
            // The order matters: the reset follows the new parent, and the position comes last so
            // that the reset does not clear it.
            object->ResetLocal();
            object->SetLocalPosition(Platform::Vector3(Position().x, Position().y, 0));
        }
    SetEnabled(true);
    auto self = SharedAs<Effect>();
    std::vector<Kovrel::Routine> routines;
    // The callbacks are passed by reference to this effect's own member, so a routine may use them
    // only while it holds the effect, which is handed along for that.
    for (auto& provider : body->GetLogicProviders())
        routines.push_back(provider->Logic(Context(), callbacks, self));
    logicSpace = space.weak_from_this();
    auto handle = space.Scheduler().Start(Run(self, Platform::RoutineScheduler::Parallel(std::move(routines))));
    // An effect whose logic ended within its first step is dead already.
    if (IsAlive())
        logic = handle;
}

// The routine holds its own shared reference, so the effect lives until its logic ends even if the
// emitter keeps no pointer.
Kovrel::Routine Effect::Run(std::shared_ptr<Effect> self, Kovrel::Routine logic) {
    co_yield std::move(logic);
    self->Kill();
}

void Effect::OnKill() {
    // Stopping the routine or leaving the space may release the last other reference, while
    // members are still used below.
    auto keep = SharedAs<Effect>();
    if (auto space = logicSpace.lock(); space && logic)
        space->Scheduler().Stop(logic);
    logic = {};
    LevelContent::OnKill();
    // Raised last, so a handler finds the effect no longer running and already taken out of its
    // field or space.
    onEnd.Raise();
}

} // namespace Kovrel::Effects
