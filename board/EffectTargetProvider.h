#pragma once

#include "board/Effect.h"
#include "utility/Vector.h"

#include <functional>
#include <memory>

namespace Platform {
class PlacedEntity;
class SceneObject;
} // namespace Platform

// Where a node or feed-line motion goes: a fixed point, a scene object or a placed entity, which
// may give way to a replacement when it is gone. One per effect, made by the emitter; the motion
// runs `onReachTarget` when it arrives.
namespace KMatchThree::Core {

class EffectTargetProvider : public Kovrel::Effects::IEffectCallback {
public:
    std::function<void()> onReachTarget;

    virtual Platform::Vector2 GetPosition() = 0;
    // Whether there is a target now; a provider with a replacement getter asks it once its own
    // target is gone.
    virtual bool HasTarget() = 0;
};

class EffectVectorProvider final : public EffectTargetProvider {
public:
    explicit EffectVectorProvider(Platform::Vector2 position) : position(position) {}
    Platform::Vector2 position;

    Platform::Vector2 GetPosition() override { return position; }
    bool HasTarget() override { return true; }
};

class EffectTransformProvider final : public EffectTargetProvider {
public:
    using Getter = std::function<std::shared_ptr<Platform::SceneObject>()>;
    explicit EffectTransformProvider(const std::shared_ptr<Platform::SceneObject>& transform, Getter getNewTarget = nullptr)
        : transform(transform), getNewTarget(std::move(getNewTarget)) {}

    std::weak_ptr<Platform::SceneObject> transform;
    Getter getNewTarget;

    // The object's world position; (0, 0) without one.
    Platform::Vector2 GetPosition() override;
    bool HasTarget() override;
};

class NodeEffectItemProvider final : public EffectTargetProvider {
public:
    using Getter = std::function<std::shared_ptr<Platform::PlacedEntity>()>;
    explicit NodeEffectItemProvider(const std::shared_ptr<Platform::PlacedEntity>& item, Getter getNewTarget = nullptr)
        : item(item), getNewTarget(std::move(getNewTarget)) {}

    std::shared_ptr<Platform::PlacedEntity> item;
    Getter getNewTarget;

    // The item's position while it is alive; (0, 0) otherwise.
    Platform::Vector2 GetPosition() override;
    bool HasTarget() override;
};

} // namespace KMatchThree::Core
