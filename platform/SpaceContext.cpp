/*
 * Keeps the member list and each member's link back to the context in step, and empties the list
 * through the members' own kills. Members are held strongly but behaviours weakly, so an expired
 * behaviour leaves an entry behind until the next RemoveBehaviour or Destroy.
 */
#include "platform/SpaceContext.h"

#include "platform/ContextBehaviour.h"
#include "platform/SpaceEntity.h"

#include <algorithm>

namespace Platform {

bool SpaceContext::Add(const std::shared_ptr<SpaceEntity>& entity) {
    if (!entity || Contains(*entity))
        return false;
    // Set before Initialize so that the hook can already reach the context; the entity is not yet
    // in the list at that point.
    entity->context = weak_from_this();
    entity->Initialize();
    members.push_back(entity);
    onItemAdded.Raise(entity);
    return true;
}

bool SpaceContext::Remove(const SpaceEntity& entity) {
    auto found = std::find_if(members.begin(), members.end(), [&](auto& m) { return m.get() == &entity; });
    if (found == members.end())
        return false;
    // Holds the entity through the erase, which may drop the last other reference to it.
    auto keep = *found;
    members.erase(found);
    // An entity that has since joined another context keeps that newer link.
    if (keep->context.lock().get() == this)
        keep->context.reset();
    return true;
}

bool SpaceContext::Contains(const SpaceEntity& entity) const {
    return std::any_of(members.begin(), members.end(), [&](auto& m) { return m.get() == &entity; });
}

void SpaceContext::AddBehaviour(const std::shared_ptr<ContextBehaviour>& behaviour) {
    if (!behaviour)
        return;
    for (auto& weak : behaviours)
        if (weak.lock() == behaviour)
            return;
    behaviours.push_back(behaviour);
}

void SpaceContext::RemoveBehaviour(const ContextBehaviour& behaviour) {
    behaviours.erase(std::remove_if(behaviours.begin(), behaviours.end(),
                                    [&](auto& weak) {
                                        auto locked = weak.lock();
                                        return !locked || locked.get() == &behaviour;
                                    }),
                     behaviours.end());
}

void SpaceContext::Destroy() {
    destroyed = true;
    // Killing a member may register or kill others; walk until the list is empty.
    while (!members.empty()) {
        // A copy, since the kill may take the member off the list while it is still running.
        auto member = members.back();
        if (member->IsAlive())
            member->Kill();
        // A member whose kill did not take it off the list is taken off here.
        Remove(*member);
    }
    arguments.Clear();
    waiters.Clear();
    behaviours.clear();
}

} // namespace Platform
