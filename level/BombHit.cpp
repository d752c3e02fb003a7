/*
 * Finds the slots around a centre and hits them in two steps. Prepare picks the slots and wraps
 * them in a hit record; Logic then pushes, highlights and hits that same group. A null hitContext
 * is how Prepare tells Logic that there is nothing to do.
 */
#include "level/BombHit.h"

#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

namespace {

bool CanStillBeDestroyed(const std::shared_ptr<SlotContent>& content) {
    // The cast gives null for an empty slot as well as for content that cannot be destroyed, so
    // both fail here.
    auto* destroyable = dynamic_cast<IDestroyable*>(content.get());
    return destroyable && !destroyable->destroying();
}

} // namespace

BombHit::BombHit() : explosion(std::make_shared<ExplosionParameters>()) {}

void BombHit::Prepare() {
    hitGroup.clear();
    hitContext = nullptr;
    scorePoints = 0;
    auto slots = context ? context->GetArgument<Slots>() : nullptr;
    // A centre that has lost its slot has nothing around it to hit.
    if (!slots || !epicenter || !epicenter->HasSlot())
        return;
    const Platform::GridPoint centre = epicenter->Center();
    std::vector<std::shared_ptr<Slot>> group;
    for (auto& [coordinate, slot] : slots->all) {
        if (const auto* hidden = slots->hidden.Find(coordinate); hidden && *hidden == slot)
            continue;
        // A cell one step away on both axes is at 2 by Four and at 1 by Eight, so with distance 1
        // only Eight reaches it.
        const int reach = distanceType == DistanceType::Four ? Platform::GridPoint::FourSideDistance(coordinate, centre)
                                                             : Platform::GridPoint::EightSideDistance(coordinate, centre);
        if (reach > distance || !CanStillBeDestroyed(slot->GetCurrentContent()))
            continue;
        group.push_back(slot);
    }
    // Added without the test above, which a centre content that is already being destroyed would
    // fail.
    for (auto& own : epicenter->Slots())
        group.push_back(own);

    std::vector<std::shared_ptr<Slot>> distinct;
    distinct.reserve(group.size());
    // A centre slot that also passed the loop is in the group twice; keeping its first place only
    // stops it from being hit and scored twice.
    for (auto& slot : group)
        if (slot && std::find(distinct.begin(), distinct.end(), slot) == distinct.end())
            distinct.push_back(slot);
    hitContext = HitContext::Create(*context, distinct, HitReason::BombExplosion);
    hitGroup = *hitContext->group();
}

Kovrel::Routine BombHit::Logic() {
    if (!hitContext)
        co_return;
    auto slots = context ? context->GetArgument<Slots>() : nullptr;
    auto owner = slots ? slots->field() : nullptr;
    if (owner && epicenter) {
        owner->Explode(epicenter->Position(), explosion);
        owner->Highlight(hitGroup, epicenter->Slot());
    }
    // Adds to the total that Prepare set to 0, so each run needs its own Prepare.
    for (auto& slot : hitGroup)
        scorePoints += slot->Hit(hitContext);
    co_return;
}

void BombHit::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("distance", distance);
    writer.Write("distanceType", distanceType);
    writer.Write("explosion", explosion);
}

void BombHit::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("distance", distance);
    reader.Read("distanceType", distanceType);
    reader.Read("explosion", explosion);
}

} // namespace KMatchThree::Core
