/*
 * Flies nodes from a centre to a set of slots and reports each arrival once. Prepare turns
 * contents into distinct target slots and builds the hit record; Logic then launches the nodes and
 * polls them until all are done. An arrival can come from the effect's follow callback, from a
 * failed launch or from the polling loop, and these paths meet in Reach, which ignores repeats.
 * Initialize, Prepare and Logic must run in that order, since Logic ends at once without a centre
 * or a record.
 */
#include "level/NodeBombHit.h"

#include "board/EffectTargetProvider.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/SpaceContext.h"
#include "serialization/EngineErrorLog.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

#include <algorithm>
#include <exception>

namespace KMatchThree::Core {

// One node in the air: its target, its effect and how far it got.
struct NodeBombHit::Node {
    std::shared_ptr<Slot> target;
    // Weak, so the bookkeeping does not keep an effect alive; an expired pointer counts as an
    // ended flight.
    std::weak_ptr<Kovrel::Effects::Effect> effect;
    // Guards the arrival action, while done ends the wait. They are separate because an effect can
    // arrive and still play on for a while.
    bool reached = false;
    bool done = false;
};

namespace {
// Keeps the first occurrence and the order and drops nulls: A, B, A, null becomes A, B.
std::vector<std::shared_ptr<Slot>> Distinct(const std::vector<std::shared_ptr<Slot>>& slots) {
    std::vector<std::shared_ptr<Slot>> distinct;
    for (auto& slot : slots)
        if (slot && std::find(distinct.begin(), distinct.end(), slot) == distinct.end())
            distinct.push_back(slot);
    return distinct;
}
} // namespace

NodeBombHit::NodeBombHit() : explosion(std::make_shared<ExplosionParameters>()) {}

void NodeBombHit::Prepare(const std::vector<std::shared_ptr<SlotContent>>& contents, ReachAction reach,
                          NodeSetup setup, std::shared_ptr<Kovrel::KRandom> generator) {
    onReachTarget = std::move(reach);
    nodeEffectSetup = std::move(setup);
    random = std::move(generator);
    // The same hit can be prepared again, so nothing of the previous use may remain.
    hitGroup.clear();
    targets.clear();
    hitContext = nullptr;
    if (epicenter)
        hitGroup = epicenter->Slots();
    std::vector<std::shared_ptr<Slot>> slots;
    for (auto& content : contents)
        if (content && content->slotModule)
            slots.push_back(content->slotModule->Slot());
    slots = Distinct(slots);
    if (random) {
        // Shuffles indices, not slots: the order 2, 0, 1 over A, B, C launches C, A, B.
        const auto order = Kovrel::Extensions::ExtensionsIEnumerator::RandomDetail::ShuffledOrder(slots.size(), *random);
        for (std::size_t index : order)
            targets.push_back(slots[index]);
    } else
        targets = slots;
    hitGroup.insert(hitGroup.end(), targets.begin(), targets.end());
    // A centre slot can also be a target, so the record gets the group without repeats, while
    // hitGroup itself keeps them.
    if (context)
        hitContext = HitContext::Create(*context, Distinct(hitGroup), HitReason::BombExplosion);
}

void NodeBombHit::Reach(Node& node, const std::shared_ptr<Kovrel::Effects::Effect>& effect) {
    // The flag is set before any outside code runs, so a repeated arrival, even from within the
    // action below, returns here.
    if (std::exchange(node.reached, true))
        return;
    auto slots = context ? context->GetArgument<Slots>() : nullptr;
    if (auto owner = slots ? slots->field() : nullptr)
        owner->Explode(node.target->Position(), explosion);
    if (onReachTarget)
        onReachTarget(effect, node.target, hitContext);
}

Kovrel::Routine NodeBombHit::Logic() { return LogicOf(shared_from_this()); }

Kovrel::Routine NodeBombHit::LogicOf(std::shared_ptr<NodeBombHit> self) {
    auto slots = self->context ? self->context->GetArgument<Slots>() : nullptr;
    auto owner = slots ? slots->field() : nullptr;
    if (!owner || !self->epicenter || !self->hitContext)
        co_return;
    auto simulation = owner->simulation();
    // Taken once, so nodes launched in later frames start from the same point even if the centre
    // has moved.
    const Platform::Vector2 start = self->epicenter->Position();
    try {
        owner->Highlight(*self->hitContext->group(), self->epicenter->Slot());
    } catch (const std::exception& error) {
        // The flash is only a picture: the hit goes on without it.
        Kovrel::Serialization::EngineErrorLog::Write(error.what());
    }

    std::vector<std::shared_ptr<Node>> nodes;
    for (auto& target : self->targets)
        nodes.push_back(std::make_shared<Node>(Node{target, {}, false, false}));
    const bool withNodes = self->nodeEffect && !self->nodeEffect->empty() && simulation && simulation->AllowEffects();
    if (!withNodes) {
        // All targets are pushed before the first arrival action, because an action may already
        // hit or replace what stands in a slot.
        for (auto& node : nodes)
            owner->Explode(node->target->Position(), self->explosion);
        for (auto& node : nodes) {
            node->reached = true;
            if (self->onReachTarget)
                self->onReachTarget(nullptr, node->target, self->hitContext);
        }
        co_return;
    }

    // With 4 targets the launches are spread by 3 frame waits; none follows the last. Without
    // waiting all of them start in one step.
    const bool waits = simulation->AllowToWait();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto node = nodes[i];
        std::weak_ptr<NodeBombHit> weakSelf = self;
        std::weak_ptr<Node> weakNode = node;
        Kovrel::Effects::EffectCallbacks callbacks;
        if (self->nodeEffectSetup)
            for (auto& callback : self->nodeEffectSetup())
                callbacks.push_back(callback);
        callbacks.push_back(std::make_shared<Kovrel::Effects::CompleteCallback>([weakNode] {
            if (auto done = weakNode.lock())
                done->done = true;
        }));
        auto follow = std::make_shared<NodeEffectItemProvider>(node->target);
        auto effectRef = std::make_shared<std::weak_ptr<Kovrel::Effects::Effect>>();
        // The effect does not exist yet when this callback is built, so it is looked up through a
        // shared box filled after the emit; until then the action receives null.
        follow->onReachTarget = [weakSelf, weakNode, effectRef] {
            auto hit = weakSelf.lock();
            auto reached = weakNode.lock();
            if (hit && reached)
                hit->Reach(*reached, effectRef->lock());
        };
        callbacks.push_back(follow);
        // Known to the arrival before the effect's first step, which runs inside the emit.
        auto effect = Kovrel::Effects::Effect::Emit(*self->nodeEffect, start, std::move(callbacks));
        *effectRef = effect;
        node->effect = effect;
        if (effect)
            owner->AddContent(effect);
        // No effect, or one that died without finishing (no template, no body that moves it):
        // the node is there at once.
        if (!effect || (!effect->IsAlive() && !node->done)) {
            self->Reach(*node, effect);
            node->done = true;
        }
        if (waits && i + 1 < nodes.size())
            co_yield Kovrel::NextFrame{};
    }
    while (true) {
        // Stays true if no flight is still under way, so nodes settled in this very pass do not
        // cost another frame.
        bool all = true;
        for (auto& node : nodes) {
            if (node->done)
                continue;
            auto effect = node->effect.lock();
            if (!effect || !effect->IsAlive()) {
                // Has no effect for a node that arrived before its effect ended.
                self->Reach(*node, effect);
                node->done = true;
                continue;
            }
            all = false;
        }
        if (all)
            break;
        co_yield Kovrel::NextFrame{};
    }
}

// Targets, actions and the record are not stored, so a loaded hit needs Prepare before Logic does
// anything.
void NodeBombHit::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("explosion", explosion);
    writer.Write("nodeEffect", nodeEffect);
}

void NodeBombHit::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("explosion", explosion);
    reader.Read("nodeEffect", nodeEffect);
}

} // namespace KMatchThree::Core
