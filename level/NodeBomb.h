#pragma once

#include "board/ItemColorInfo.h"
#include "level/BombChipBase.h"
#include "level/IMixableChip.h"

#include <memory>
#include <vector>

namespace Kovrel::Effects {
class Effect;
}

// Node bombs (the colour bombs): when one goes off, a node flies from its slot to each of its
// targets all over the field, and each target is hit when its node arrives. The plain node bomb
// targets one colour, drawn from the field's matchable colours with its generator when it first
// needs one (or taken from the chip it is mixed with); the coloured one targets its own colour.
// Content made in the current match cycle is never a target. As a mix's centre a node bomb takes
// every destroyable content (with another node bomb), turns its targets into copies of another
// bomb and sets them off one by one, or targets a coloured chip's colour.
namespace KMatchThree::Core {

class HitContext;
class NodeBombHit;
class Slot;
class SlotContent;

class NodeBombBase : public BombChipBase {
public:
    NodeBombBase();

    // Stored.
    std::shared_ptr<NodeBombHit> hit;

    // The callbacks that shape one node; asked once per node.
    virtual std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> NodeEffectSetup();
    virtual std::vector<std::shared_ptr<SlotContent>> GetNodeTargets() = 0;
    virtual void OnReachedTheTarget(const std::shared_ptr<Kovrel::Effects::Effect>& effect,
                                    const std::shared_ptr<Slot>& target,
                                    const std::shared_ptr<HitContext>& hitContext) = 0;

    // The node hit from the bomb's own slot over its targets.
    Kovrel::Routine Exploding() override;

    // The bomb keys, then "hit".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // Prepares the hit over the targets with the bomb's own node set-up and generator.
    void PrepareHit(const std::vector<std::shared_ptr<SlotContent>>& targets,
                    std::function<void(const std::shared_ptr<Kovrel::Effects::Effect>&, const std::shared_ptr<Slot>&,
                                       const std::shared_ptr<HitContext>&)>
                        reach);
    // The current contents of the field's slots, in table order, that are present, not this
    // bomb, destroyable and made before the current match cycle.
    std::vector<std::shared_ptr<SlotContent>> Candidates() const;

private:
    static Kovrel::Routine ExplodingOf(std::shared_ptr<NodeBombBase> self);
};

class NodeBomb : public NodeBombBase, public IMixableChip {
public:
    // Stored.
    int mixPriority = 0;

    // Not stored: the colour targeted, chosen on first need; the other chip of a mix.
    ItemColorInfo targetColor = ItemColorInfo::None;
    std::shared_ptr<Chip> secondMixChip;

    // A straight node at one random speed of 3 to 9 units per second.
    std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> NodeEffectSetup() override;
    // The candidates that pass the filter.
    std::vector<std::shared_ptr<SlotContent>> GetNodeTargets() override;
    // The target slot hit and scored.
    void OnReachedTheTarget(const std::shared_ptr<Kovrel::Effects::Effect>& effect, const std::shared_ptr<Slot>& target,
                            const std::shared_ptr<HitContext>& hitContext) override;
    // A coloured content matching the target colour (drawn first when there is none yet).
    virtual bool TargetFilter(const std::shared_ptr<SlotContent>& content);

    int MixPriority() const override { return mixPriority; }
    void SetMixPriority(int value) override { mixPriority = value; }
    // Keeps the other chip, takes its colour when it has a matchable one, and moves the hit's
    // centre to its slot.
    void PrepareMixWith(const std::shared_ptr<Chip>& secondChip) override;
    Kovrel::Routine MixLogic() override;

    // The bomb keys, "hit", then "MixPriority".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine MixLogicOf(std::shared_ptr<NodeBomb> self);
    static Kovrel::Routine PlaceCopiesOf(std::shared_ptr<NodeBomb> self, std::shared_ptr<BombChipBase> original);
};

class ColorNodeBomb final : public NodeBomb, public IColored {
public:
    ItemColorInfo colorInfo() const override { return SlotContent::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { SlotContent::SetColorInfo(value); }

    // A curved node of 0.2 to 0.3 s, painted in the bomb's colour.
    std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> NodeEffectSetup() override;
    // A coloured content matching the bomb's own colour.
    bool TargetFilter(const std::shared_ptr<SlotContent>& content) override;
};

} // namespace KMatchThree::Core
