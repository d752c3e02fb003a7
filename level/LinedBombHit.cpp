/*
 * Collects the slots that a set of straight lines reaches and then hits them outwards from the
 * centre over time. Prepare does the whole walk at once and leaves its result in hitGroup,
 * lineInfos and hitContext; Logic uses up hitGroup ring by ring. The owner therefore calls Prepare
 * before it asks for the effect callbacks or starts Logic. A new Prepare replaces all three.
 */
#include "level/LinedBombHit.h"

#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

using Platform::GridPoint;
using Platform::Sides;

LinedBombHit::LinedBombHit()
    : explosion(std::make_shared<ExplosionParameters>()),
      lineInfos(std::make_shared<Kovrel::Effects::LinedExplosionCallback::Lines>()) {}

bool LinedBombHit::IsLineBreaker(const std::shared_ptr<Slot>& slot) {
    if (!slot || !slot->IsAlive())
        return false;
    auto* breaker = dynamic_cast<ILineBreaker*>(slot->GetCurrentContent().get());
    return breaker && breaker->BreakTheLine();
}

void LinedBombHit::Prepare(bool withSelf) {
    hitSelf = withSelf;
    hitGroup.clear();
    // A fresh list: a wave still playing keeps the lines it was given.
    lineInfos = std::make_shared<Kovrel::Effects::LinedExplosionCallback::Lines>();
    hitContext = nullptr;
    auto map = context ? context->GetArgument<Slots>() : nullptr;
    auto owner = map ? map->field() : nullptr;
    slots = map;
    field = owner;
    // A map can only have come from a context, so past this check `context` may be dereferenced
    // when the hit record is made.
    if (!epicenter || !map)
        return;
    const GridPoint center = epicenter->Center();
    for (auto& own : epicenter->Slots())
        hitGroup.push_back(own);

    std::vector<Line> lines;
    // A waveOffset of 1 gives the offsets -1, 0 and 1, so two directions start six lines.
    for (auto direction : Sides::All())
        if (Sides::Has(side, direction))
            for (int offset = -waveOffset; offset <= waveOffset; ++offset)
                lines.push_back({direction, offset});

    const Platform::GridArea area = owner ? owner->Area() : Platform::GridArea{};
    // All lines advance together, one cell per step, and a finished line is erased on the way; the
    // walk ends when none is left.
    for (int step = 1; !lines.empty(); ++step) {
        for (auto line = lines.begin(); line != lines.end();) {
            const GridPoint forward = Sides::Offset(line->direction);
            const GridPoint across = Kovrel::Effects::LineInfo::OffsetOf(line->direction, line->offset);
            // From centre (4, 4) with forward (1, 0) and across (0, 1), step 3 gives cell (7, 5).
            const GridPoint cell{center.x + forward.x * step + across.x, center.y + forward.y * step + across.y};
            auto slot = map->Get(cell);
            if (slot && slot->IsAlive()) {
                hitGroup.push_back(slot);
                auto record = std::find_if(lineInfos->begin(), lineInfos->end(), [&](const auto& info) {
                    return info->Equal(line->direction, line->offset);
                });
                // A line gets its record at its first live slot, and `size` becomes the farthest
                // step with one: live slots at steps 1, 2 and 4 give 4, despite the gap.
                if (record == lineInfos->end()) {
                    lineInfos->push_back(std::make_shared<Kovrel::Effects::LineInfo>(line->direction, line->offset));
                    record = std::prev(lineInfos->end());
                }
                (*record)->size = std::max((*record)->size, step);
            }
            // Tested after the slot was added, so the slot that stops a line is still part of the
            // hit.
            if (!area.Contains(cell) || IsLineBreaker(slot))
                line = lines.erase(line);
            else
                ++line;
        }
    }

    // Lines of neighbouring bands can cross in one slot, which would otherwise be hit once per
    // line. The first occurrence is kept.
    std::vector<std::shared_ptr<Slot>> distinct;
    for (auto& slot : hitGroup)
        if (slot && std::find(distinct.begin(), distinct.end(), slot) == distinct.end())
            distinct.push_back(slot);
    hitGroup = distinct;
    hitContext = HitContext::Create(*context, std::move(distinct), HitReason::BombExplosion);
    // The driver is weak because this hit owns the record; a strong link would keep both alive for
    // good. The hit itself must be held by a shared_ptr.
    hitContext->driver = weak_from_this();
}

Kovrel::Routine LinedBombHit::Logic() { return LogicOf(shared_from_this()); }

Kovrel::Routine LinedBombHit::LogicOf(std::shared_ptr<LinedBombHit> self) {
    if (!self->hitContext || !self->epicenter)
        co_return;
    auto owner = self->field.lock();
    auto group = self->hitContext->group();
    if (owner && group)
        owner->Highlight(*group, self->epicenter->Slot());
    // The centre's slots leave the rings here, while the record's group and the highlight still
    // include them.
    if (!self->hitSelf)
        for (auto& own : self->epicenter->Slots())
            std::erase(self->hitGroup, own);
    const GridPoint center = self->epicenter->Center();
    auto context = self->hitContext;
    // A wait follows ring 0 even when it is empty, so a slot at distance 3 is hit after three
    // waits, 0.15 s. When waiting is not allowed, all rings run without a pause.
    for (int ring = 0; !self->hitGroup.empty(); ++ring) {
        std::vector<std::shared_ptr<Slot>> now;
        std::erase_if(self->hitGroup, [&](const std::shared_ptr<Slot>& slot) {
            if (GridPoint::EightSideDistance(slot->coordinate, center) != ring)
                return false;
            now.push_back(slot);
            return true;
        });
        for (auto& slot : now) {
            if (owner)
                owner->Explode(slot->Position(), self->explosion);
            slot->HitAndScore(context);
        }
        auto* clock = owner && owner->space() ? &owner->space()->Clock() : nullptr;
        if (clock && owner->simulation() && owner->simulation()->AllowToWait())
            co_yield Kovrel::WaitForSeconds(hitSpeed, *clock);
    }
}

std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> LinedBombHit::GetDestroyingEffectCallbacks() const {
    return {std::make_shared<Kovrel::Effects::LinedExplosionCallback>(lineInfos)};
}

void LinedBombHit::Serialize(Kovrel::Serialization::Writer& writer) const {
    // What Prepare works out is not stored, so a loaded hit has to be prepared again.
    writer.Write("side", side);
    writer.Write("offset", waveOffset);
    writer.Write("explosion", explosion);
}

void LinedBombHit::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("side", side);
    reader.Read("offset", waveOffset);
    reader.Read("explosion", explosion);
}

} // namespace KMatchThree::Core
