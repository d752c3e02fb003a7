/*
 * Turns a group of slots into a hit record and raises the field's onHit with it. The overloads for
 * a single slot and for a group by value wrap their argument in a new shared group and end in the
 * shared-group one, so the checks and the announcement stand in one place.
 */
#include "board/HitContext.h"

#include "board/LevelEvents.h"
#include "platform/SpaceContext.h"
#include "utility/Errors.h"

namespace KMatchThree::Core {

std::shared_ptr<HitContext> HitContext::Create(Platform::SpaceContext& context, std::shared_ptr<Group> group,
                                               HitReason reason) {
    if (!group)
        throw Kovrel::NullReferenceError("group");
    // Both checks throw before the record is made, so a failed call announces nothing.
    auto events = context.GetArgument<LevelEvents>();
    if (!events)
        throw Kovrel::InvalidOperationError("A hit needs a field context with its level events");
    auto hit = std::make_shared<HitContext>(Announced{}, std::move(group), reason);
    events->onHit.Raise(hit);
    return hit;
}

std::shared_ptr<HitContext> HitContext::Create(Platform::SpaceContext& context, Group group, HitReason reason) {
    return Create(context, std::make_shared<Group>(std::move(group)), reason);
}

std::shared_ptr<HitContext> HitContext::Create(Platform::SpaceContext& context, const std::shared_ptr<Slot>& slot,
                                               HitReason reason) {
    return Create(context, Group{slot}, reason);
}

} // namespace KMatchThree::Core
