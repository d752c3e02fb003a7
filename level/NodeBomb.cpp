/*
 * Sends nodes from a bomb to its targets and decides what each arrival does. A blast takes three
 * steps: collect the target contents, hand them to the hit object with an arrival action, and run
 * that object's routine to its end. In a mix, PrepareMixWith must come first, because it fixes the
 * hit's centre and may fix the colour; the mix routine then picks its branch by the type of the
 * other chip. The routines keep the bomb alive by a shared pointer, while the actions stored in
 * the hit refer to it weakly.
 */
#include "level/NodeBomb.h"

#include "board/ContentInfoVariable.h"
#include "board/EffectCallbacks.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelGameplay.h"
#include "board/NodeEffectInterpolator.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/NodeBombHit.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/RandomExtensions.h"

#include <algorithm>

namespace KMatchThree::Core {

namespace {
// A null content, or one that is not IColored, gives no colour, so callers can pass a slot's
// content unchecked.
std::optional<ItemColorInfo> ColorOf(const std::shared_ptr<SlotContent>& content) {
    if (auto* colored = dynamic_cast<IColored*>(content.get()))
        return colored->colorInfo();
    return std::nullopt;
}

// Works on its own copy of the list and compares by address, so an equal but different content
// stays in.
std::vector<std::shared_ptr<SlotContent>> Without(std::vector<std::shared_ptr<SlotContent>> contents,
                                                  const SlotContent* excluded) {
    std::erase_if(contents, [excluded](const auto& content) { return content.get() == excluded; });
    return contents;
}
} // namespace

// The base.

NodeBombBase::NodeBombBase() : hit(std::make_shared<NodeBombHit>()) {}

// No shaping by default: the node then carries just the completion and follow callbacks that
// NodeBombHit adds itself.
std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> NodeBombBase::NodeEffectSetup() { return {}; }

std::vector<std::shared_ptr<SlotContent>> NodeBombBase::Candidates() const {
    std::vector<std::shared_ptr<SlotContent>> found;
    auto context = Context();
    auto slots = context ? context->GetArgument<Slots>() : nullptr;
    if (!slots)
        return found;
    auto levelGameplay = gameplay();
    for (auto& [coordinate, slot] : slots->all) {
        auto content = slot->GetCurrentContent();
        if (!content || content.get() == this || !dynamic_cast<IDestroyable*>(content.get()))
            continue;
        // With a matchDate of 5, content born at 4 is kept and content born at 5 or later is
        // skipped. Without a gameplay object the age is not checked.
        if (levelGameplay && content->birthDate >= levelGameplay->matchDate)
            continue;
        found.push_back(content);
    }
    return found;
}

void NodeBombBase::PrepareHit(
    const std::vector<std::shared_ptr<SlotContent>>& targets,
    std::function<void(const std::shared_ptr<Kovrel::Effects::Effect>&, const std::shared_ptr<Slot>&,
                       const std::shared_ptr<HitContext>&)>
        reach) {
    // The bomb owns the hit and the hit stores this callback, so a shared pointer here would form
    // a cycle and neither would be freed. If the bomb is gone, the node gets no extra callbacks.
    std::weak_ptr<NodeBombBase> self = SharedAs<NodeBombBase>();
    hit->Prepare(targets, std::move(reach),
                 [self] {
                     auto bomb = self.lock();
                     return bomb ? bomb->NodeEffectSetup()
                                 : std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>>{};
                 },
                 RandomPointer());
}

Kovrel::Routine NodeBombBase::Exploding() { return ExplodingOf(SharedAs<NodeBombBase>()); }

Kovrel::Routine NodeBombBase::ExplodingOf(std::shared_ptr<NodeBombBase> self) {
    if (!self->hit)
        co_return;
    // Must precede PrepareHit: the hit builds its slot group and its record from the centre and
    // the context.
    self->hit->Initialize(self->slotModule, self->Context());
    std::weak_ptr<NodeBombBase> weak = self;
    self->PrepareHit(Without(self->GetNodeTargets(), self.get()),
                     [weak](const auto& effect, const auto& target, const auto& hitContext) {
                         if (auto bomb = weak.lock())
                             bomb->OnReachedTheTarget(effect, target, hitContext);
                     });
    auto logic = self->hit->Logic();
    co_yield std::move(logic);
}

void NodeBombBase::Serialize(Kovrel::Serialization::Writer& writer) const {
    BombChipBase::Serialize(writer);
    writer.Write("hit", hit);
}

void NodeBombBase::Deserialize(Kovrel::Serialization::Reader& reader) {
    BombChipBase::Deserialize(reader);
    reader.Read("hit", hit);
}

// The plain node bomb.

std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> NodeBomb::NodeEffectSetup() {
    // One draw fills both ends of the span, so a node keeps its speed for the whole flight. The
    // hit asks for this set-up per node, so nodes of one blast differ in speed.
    const float speed = Random().Range(3.0f, 9.0f);
    return {std::make_shared<NodeEffectLinearInterpolator>(Platform::FloatSpan{speed, speed}, 0.0f)};
}

std::vector<std::shared_ptr<SlotContent>> NodeBomb::GetNodeTargets() {
    auto targets = Candidates();
    std::erase_if(targets, [this](const auto& content) { return !TargetFilter(content); });
    return targets;
}

bool NodeBomb::TargetFilter(const std::shared_ptr<SlotContent>& content) {
    // Runs for the first content tested while no colour is set; once a colour is drawn, the rest
    // of the candidates, and later calls, are compared with that same one.
    if (targetColor == ItemColorInfo::None) {
        auto context = Context();
        auto slots = context ? context->GetArgument<Slots>() : nullptr;
        std::vector<std::shared_ptr<SlotContent>> colored;
        if (slots)
            for (auto& [coordinate, slot] : slots->all) {
                if (const auto* hidden = slots->hidden.Find(coordinate); hidden && *hidden == slot)
                    continue;
                auto current = slot->GetCurrentContent();
                // The list holds contents, not colours, so a colour shown by 6 of 9 chips is
                // entered 6 times and is that much likelier to be drawn.
                if (auto color = ColorOf(current); color && color->IsMatchableColor())
                    colored.push_back(current);
            }
        if (auto picked = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(colored, &Random()))
            targetColor = *ColorOf(picked);
    }
    auto color = ColorOf(content);
    return color && color->IsMatchWith(targetColor);
}

void NodeBomb::OnReachedTheTarget(const std::shared_ptr<Kovrel::Effects::Effect>&, const std::shared_ptr<Slot>& target,
                                  const std::shared_ptr<HitContext>& hitContext) {
    if (target)
        target->HitAndScore(hitContext);
}

// The mix calls this before it kills the second chip, while that chip still has a slot to read.
void NodeBomb::PrepareMixWith(const std::shared_ptr<Chip>& secondChip) {
    secondMixChip = secondChip;
    if (auto color = ColorOf(secondChip); color && color->IsMatchableColor())
        targetColor = *color;
    // The nodes are to start where the second chip stands. The module comes from the slot rather
    // than from the chip, which is killed right after this call; without a slot the bomb's own
    // module serves as the centre.
    auto slot = secondChip && secondChip->slotModule ? secondChip->slotModule->Slot() : nullptr;
    if (hit)
        hit->Initialize(slot ? slot->GetTempModule() : slotModule, Context());
}

Kovrel::Routine NodeBomb::MixLogic() { return MixLogicOf(SharedAs<NodeBomb>()); }

Kovrel::Routine NodeBomb::MixLogicOf(std::shared_ptr<NodeBomb> self) {
    auto second = self->secondMixChip;
    std::weak_ptr<NodeBomb> weak = self;
    auto reach = [weak](const auto& effect, const auto& target, const auto& hitContext) {
        if (auto bomb = weak.lock())
            bomb->OnReachedTheTarget(effect, target, hitContext);
    };
    // The order of the tests matters. A node bomb is also a BombChipBase, so testing for that
    // first would clone it instead of targeting everything; and a coloured bomb must be treated as
    // a bomb before its colour is considered. The hit is not initialized here, since
    // PrepareMixWith has already set its centre.
    if (!self->hit) {
    } else if (std::dynamic_pointer_cast<NodeBombBase>(second)) {
        self->PrepareHit(self->Candidates(), reach);
        auto logic = self->hit->Logic();
        co_yield std::move(logic);
    } else if (auto bomb = std::dynamic_pointer_cast<BombChipBase>(second)) {
        auto copies = PlaceCopiesOf(self, bomb);
        co_yield std::move(copies);
    } else if (auto color = ColorOf(second); color && color->IsMatchableColor()) {
        self->targetColor = *color;
        self->PrepareHit(Without(self->GetNodeTargets(), self.get()), reach);
        auto logic = self->hit->Logic();
        co_yield std::move(logic);
    } else {
        // The other chip is neither a bomb nor of a matchable colour, so there is nothing to
        // combine and the bomb goes through its own destruction.
        auto own = self->Destroying();
        co_yield std::move(own);
    }
    if (!self->destroying())
        self->HideAndKill();
}

Kovrel::Routine NodeBomb::PlaceCopiesOf(std::shared_ptr<NodeBomb> self, std::shared_ptr<BombChipBase> original) {
    // Shared between the arrival action, which stays stored in the hit, and this routine, which
    // sets the copies off afterwards.
    auto copies = std::make_shared<std::vector<std::shared_ptr<BombChipBase>>>();
    std::weak_ptr<NodeBomb> weak = self;
    auto place = [weak, original, copies](const auto&, const std::shared_ptr<Slot>& target, const auto&) {
        auto bomb = weak.lock();
        auto owner = bomb ? bomb->field() : nullptr;
        if (!owner || !target)
            return;
        // Cloned before anything is removed, so a failed clone leaves the target's content in
        // place.
        auto copy = Kovrel::Serialization::ISerializableExtensions::Clone(original);
        if (!copy)
            return;
        // The colour has to be read before the content that carries it is killed below. A target
        // without a known colour leaves the copy as cloned.
        if (const auto color = target->GetCurrentColor(); color.IsKnown()) {
            auto variable = std::make_shared<ColoredVariable>();
            variable->info = color;
            copy->SetupVariable(variable);
        }
        if (auto current = target->GetCurrentContent())
            current->HideAndKill();
        owner->AddContent(copy);
        target->AddContent(copy);
        copy->SetLocalPosition({0, 0});
        copies->push_back(copy);
    };
    auto targets = Without(Without(self->GetNodeTargets(), self.get()), original.get());
    // Arrival replaces the target here instead of hitting it; the hits follow once all nodes are
    // done.
    self->PrepareHit(targets, place);
    auto logic = self->hit->Logic();
    co_yield std::move(logic);

    auto context = self->Context();
    auto* clock = self->Clock();
    if (!context || !clock)
        co_return;
    // All copies share one record, whose group joins the slots of each: three copies on one slot
    // each give a group of three.
    HitContext::Group group;
    for (auto& copy : *copies)
        if (copy->slotModule)
            for (auto& slot : copy->slotModule->Slots())
                group.push_back(slot);
    auto record = HitContext::Create(*context, std::move(group), HitReason::BombExplosion);
    co_yield Kovrel::WaitForSeconds(0.2, *clock);
    auto& left = *copies;
    // Each pass first drops the copies that are already going off or gone, perhaps through a
    // neighbour's blast, then sets off one of the rest. With 4 copies that do not touch each other
    // the starts come about 0.2, 0.3, 0.4 and 0.5 s after the landing. If the first of them also
    // destroys two others, the second pass finds just one left. The picked copy leaves the list
    // either way, at once or in the next pass, so the loop ends.
    while (true) {
        std::erase_if(left, [](const auto& copy) { return copy->destroying() || !copy->IsAlive(); });
        if (left.empty())
            break;
        auto next = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(left, &self->Random());
        next->HitAndScore(record);
        // A copy that this try did not start (something keeps it from being hit) would be
        // picked again for ever.
        if (!next->destroying())
            std::erase(left, next);
        co_yield Kovrel::WaitForSeconds(0.1, *clock);
    }
}

void NodeBomb::Serialize(Kovrel::Serialization::Writer& writer) const {
    NodeBombBase::Serialize(writer);
    writer.Write("MixPriority", mixPriority);
}

void NodeBomb::Deserialize(Kovrel::Serialization::Reader& reader) {
    NodeBombBase::Deserialize(reader);
    reader.Read("MixPriority", mixPriority);
}

// The coloured node bomb.

std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> ColorNodeBomb::NodeEffectSetup() {
    // Drawn anew for each node, so nodes launched together do not land together.
    const float duration = Random().Range(0.2f, 0.3f);
    return {std::make_shared<NodeEffectCurveInterpolator>(duration, 0.0f, 0.0f),
            std::make_shared<Kovrel::Effects::RepaintCallback>(colorInfo())};
}

// Replaces the colour draw entirely: targetColor plays no part here, even when a mix has set it.
bool ColorNodeBomb::TargetFilter(const std::shared_ptr<SlotContent>& content) {
    auto* colored = dynamic_cast<IColored*>(content.get());
    return colored && colored->colorInfo().IsMatchWith(colorInfo());
}

} // namespace KMatchThree::Core
