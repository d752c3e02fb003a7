#pragma once

#include "level/BombHitBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kovrel {
class KRandom;
}

namespace Kovrel::Effects {
class Effect;
}

// The node hit: from the centre one node (a small homing effect) flies to each target slot, one
// per frame where waiting is allowed, and each target is pushed and reached (the owner's arrival
// action) when its node gets there. Without a node template, or where effects are off, every
// target is reached at once. A node whose effect ends without arriving (it was killed, or its
// body cannot move it) reaches its target as it ends, so the hit always ends.
namespace KMatchThree::Core {

class ExplosionParameters;
class HitContext;
class Slot;
class SlotContent;

class NodeBombHit final : public BombHitBase, public std::enable_shared_from_this<NodeBombHit> {
public:
    using ReachAction = std::function<void(const std::shared_ptr<Kovrel::Effects::Effect>&,
                                           const std::shared_ptr<Slot>&, const std::shared_ptr<HitContext>&)>;
    using NodeSetup = std::function<std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>>()>;

    NodeBombHit();

    // Stored.
    std::shared_ptr<ExplosionParameters> explosion;
    std::optional<std::string> nodeEffect;

    // Of the current use.
    ReachAction onReachTarget;
    NodeSetup nodeEffectSetup;
    // In launch order.
    std::vector<std::shared_ptr<Slot>> targets;
    std::shared_ptr<Kovrel::KRandom> random;
    // The centre's slots, then the targets.
    std::vector<std::shared_ptr<Slot>> hitGroup;
    std::shared_ptr<HitContext> hitContext;

    // Keeps the targets' slots (distinct, shuffled with the generator) and makes the hit record,
    // which announces the hit. The centre and the context must be set.
    void Prepare(const std::vector<std::shared_ptr<SlotContent>>& contents, ReachAction reach, NodeSetup setup,
                 std::shared_ptr<Kovrel::KRandom> generator);
    // The highlight, the nodes, and the wait until every node is done.
    Kovrel::Routine Logic() override;

    // "explosion", "nodeEffect".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    struct Node;
    static Kovrel::Routine LogicOf(std::shared_ptr<NodeBombHit> self);
    void Reach(Node& node, const std::shared_ptr<Kovrel::Effects::Effect>& effect);
};

} // namespace KMatchThree::Core
