#pragma once

#include "board/ItemColorInfo.h"
#include "board/LevelContent.h"
#include "platform/EntityBody.h"
#include "platform/PooledBody.h"
#include "platform/SceneObject.h"
#include "platform/RoutineScheduler.h"
#include "utility/Event.h"
#include "utility/Vector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KMatchThree {
class Field;
namespace Core {
class Slot;
}
} // namespace KMatchThree

namespace Platform {
class PlaySpace;
class SpaceContext;
} // namespace Platform

// Every visual effect of the game (a score label, a destruction burst, a flight, a highlight) is
// one Effect: a short-lived level content emitted by the name of an effect-body template at a
// world position, with callback objects that carry its parameters. What the effect does is up to
// its body: the logic providers that find the body suitable (a clip player with "Start", a sound
// player, particle systems, repaint components, ...) run side by side once the effect is placed,
// on the scheduler of its space, and when the last has ended the effect kills itself. Killing an
// effect early stops its providers; either way it reports its end once. No game rule lives here:
// the board and the level run decide when to emit; the providers, which come with the field's
// presentation, only show.
namespace Kovrel::Effects {

// Marks the parameter objects handed to an effect. Value kinds are final, so a provider asking
// for one gets exactly that kind.
class IEffectCallback : public virtual Kovrel::Object {};

using EffectCallbacks = std::vector<std::shared_ptr<IEffectCallback>>;

// The first callback of the kind, or none.
template <class T> std::shared_ptr<T> FindCallback(const EffectCallbacks& callbacks) {
    for (auto& callback : callbacks)
        if (auto typed = std::dynamic_pointer_cast<T>(callback))
            return typed;
    return nullptr;
}

class Effect;
class EffectBody;

// The logic of one family of effects. One instance serves every live effect at once, so Logic
// returns a fresh routine for each call and keeps all per-effect state in it; IsSuitable only looks
// at the body.
class IEffectLogicProvider : public virtual Kovrel::Object {
public:
    // Asked once per body object, when it is created.
    virtual bool IsSuitable(const EffectBody& body) const = 0;
    // `context` is the effect's context (the field's when it was emitted on a field).
    virtual Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                                  std::shared_ptr<Effect> effect) const = 0;
};

// The body component of an effect: it keeps the providers suitable for the body it sits on,
// chosen once when the body object is made; pooled bodies keep their choice when reused.
class EffectBody : public Platform::ComponentOf<EffectBody, Platform::EntityBody>, public Platform::IPooledBody {
public:
    // One instance of every concrete provider class the type catalogue knows, in catalogue order.
    static const std::vector<std::shared_ptr<IEffectLogicProvider>>& allLogicProviders();

    const std::vector<std::shared_ptr<IEffectLogicProvider>>& GetLogicProviders() const { return logicProviders; }
    // A component on the body's object itself, or none.
    template <class C> std::shared_ptr<C> Find() const {
        auto object = Owner();
        return object ? object->GetComponent<C>() : nullptr;
    }

    bool IsPooled() const override { return true; }
    // A reused body keeps its providers; there is nothing to reset.
    void Rollout() override {}

protected:
    void Awake() override;

private:
    std::vector<std::shared_ptr<IEffectLogicProvider>> logicProviders;
};

// Run by the node and feed-line motions when they arrive; an effect killed before never runs it.
class CompleteCallback final : public IEffectCallback {
public:
    explicit CompleteCallback(std::function<void()> onComplete = nullptr) : onComplete(std::move(onComplete)) {}
    std::function<void()> onComplete;
};

// Repaints the effect's body in a colour (the repaint provider's callback).
class RepaintCallback final : public IEffectCallback {
public:
    explicit RepaintCallback(KMatchThree::Core::ItemColorInfo colorInfo = {}) : colorInfo(colorInfo) {}
    KMatchThree::Core::ItemColorInfo colorInfo;
};

// What the slot-highlight effect shows: the group of slots, the slot it centres on and the
// group's colour (None for no colour).
class SlotHighlightCallback final : public IEffectCallback {
public:
    SlotHighlightCallback(std::vector<std::shared_ptr<KMatchThree::Core::Slot>> slots,
                          std::shared_ptr<KMatchThree::Core::Slot> center, KMatchThree::Core::ItemColorInfo colorInfo)
        : slots(std::move(slots)), center(std::move(center)), colorInfo(colorInfo) {}
    std::vector<std::shared_ptr<KMatchThree::Core::Slot>> slots;
    std::shared_ptr<KMatchThree::Core::Slot> center;
    KMatchThree::Core::ItemColorInfo colorInfo;
};

class Effect : public KMatchThree::Core::LevelContent {
public:
    // The callbacks of an emit without any.
    static const EffectCallbacks emptyCallbacks;

    // None when the name is empty or no template of kind EffectBody has it; otherwise a new
    // effect at the position with the callbacks, not placed anywhere.
    static std::shared_ptr<Effect> Emit(const std::string& name, Platform::Vector2 position, EffectCallbacks callbacks);
    // The same, added to the running field: it joins the field's context and draws its generator
    // from the field's, and its body hangs under the field's root.
    static std::shared_ptr<Effect> Emit(KMatchThree::Field& field, const std::string& name, Platform::Vector2 position,
                                        EffectCallbacks callbacks);
    static std::shared_ptr<Effect> Emit(KMatchThree::Field& field, const std::string& name, Platform::Vector2 position);
    // The same, added to a space as one of its items.
    static std::shared_ptr<Effect> Emit(Platform::PlaySpace& space, const std::string& name,
                                        Platform::Vector2 position, EffectCallbacks callbacks);

    const EffectCallbacks& Callbacks() const { return callbacks; }
    template <class T> std::shared_ptr<T> GetCallback() const { return FindCallback<T>(callbacks); }
    // The body when it is an EffectBody; none otherwise.
    std::shared_ptr<EffectBody> effectBody() const;
    // Whether the providers' routine still runs.
    bool IsRunning() const;

    // Raised once when the effect dies, whether its logic ended or it was killed before (by its
    // owner, or with its field or space): owners that wait for an arrival release what they hold.
    Kovrel::Event<> onEnd;

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // The level content steps, then the logic: with no EffectBody the effect is killed; otherwise
    // it is shown and the routines of its body's providers start side by side on the space's
    // scheduler (the first step at once), followed by the kill.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Stops the providers' routine, leaves the field or space (the body goes back to the pool),
    // then reports the end.
    void OnKill() override;

protected:
    std::shared_ptr<Platform::EntityBody> CreateBodyComponent() const override;

private:
    static Kovrel::Routine Run(std::shared_ptr<Effect> self, Kovrel::Routine logic);

    EffectCallbacks callbacks;
    Platform::RoutineHandle logic;
    std::weak_ptr<Platform::PlaySpace> logicSpace;
};

} // namespace Kovrel::Effects
