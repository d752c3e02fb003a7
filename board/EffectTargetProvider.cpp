/*
 * Tells a moving effect where its target is and whether it still has one. GetPosition only reads
 * the current target and falls back to (0, 0); HasTarget is the call that swaps in a replacement,
 * so it has to come first once a target may be gone.
 */
#include "board/EffectTargetProvider.h"

#include "platform/PlacedEntity.h"
#include "platform/SceneObject.h"

namespace KMatchThree::Core {

namespace {
bool Exists(const std::shared_ptr<Platform::SceneObject>& object) { return object && !object->IsDestroyed(); }
bool Lives(const std::shared_ptr<Platform::PlacedEntity>& item) { return item && item->IsAlive(); }
} // namespace

Platform::Vector2 EffectTransformProvider::GetPosition() {
    auto object = transform.lock();
    if (!Exists(object))
        return {};
    const Platform::Vector3 world = object->Position();
    return {world.x, world.y};
}

bool EffectTransformProvider::HasTarget() {
    if (Exists(transform.lock()))
        return true;
    auto next = getNewTarget ? getNewTarget() : nullptr;
    // Held weakly, so the provider does not keep the scene object alive. A null result is stored
    // too, and the next HasTarget call asks the getter again.
    transform = next;
    return Exists(next);
}

Platform::Vector2 NodeEffectItemProvider::GetPosition() { return Lives(item) ? item->Position() : Platform::Vector2{}; }

bool NodeEffectItemProvider::HasTarget() {
    if (Lives(item))
        return true;
    item = getNewTarget ? getNewTarget() : nullptr;
    return Lives(item);
}

} // namespace KMatchThree::Core
