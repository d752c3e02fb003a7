#pragma once

#include "board/ItemColorInfo.h"
#include "board/LevelContent.h"
#include "board/LevelContentAnimator.h"
#include "board/SlotContentInterfaces.h"
#include "utility/Color.h"
#include "utility/Event.h"
#include "utility/TypeCatalog.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kovrel::Effects {
class Effect;
class IEffectCallback;
} // namespace Kovrel::Effects

// The base of everything that sits in slots (blocks, chips, slot modifiers, chip generators), and
// the four base kinds under which slots and slot descriptions group their contents. The content
// order of a base kind is an attribute of that kind's own class in the type catalogue, so slots
// and slot descriptions find the kinds and their order by discovery.
namespace KMatchThree::Core {

class HitContext;
class ItemColorPalette;
class SlotModule;

// The content order of a base kind of slot content: smaller orders come first in a slot. Only
// the base kind's own class carries it; derived kinds do not inherit it.
class BaseContentOrderAttribute final : public Kovrel::Utilities::Attribute {
public:
    explicit BaseContentOrderAttribute(int order) : order(order) {}
    bool Inherited() const override { return false; }

    int order;
};

// A content that sits in one slot or, when big, in the slots of its shape. The field registers a
// clone of a prototype (which gives it its slot module, its colour and, for near-hit kinds, its
// listening to the field's hits); the slots place, link and release it through its module. Hits
// take its layers and then start its destroying sequence on the field's scheduler: that sequence
// holds a ticket of the field's matching pool, so the matching pass waits until the content has
// left its slots and died. A content removed without hits (HideAndKill) skips the sequence.
class SlotContent : public LevelContent {
public:
    // How the content came to the field (flags): set by its creator; the field build's keep
    // Unknown.
    enum class EmitType { Unknown = 0, Matching = 1, Generated = 2, Script = 4 };

    EmitType emitType = EmitType::Unknown;
    // The gameplay's match counter at the match that made the content (bombs made by a match);
    // a content whose birth date is not below the gameplay's counter was born in this cycle.
    int birthDate = -1;
    // A small sprite of the content (generators and the collection goal show it).
    std::optional<std::string> miniIcon;
    // A short display name; stored, not used in play.
    std::optional<std::string> shortName;
    // The binding to the slot (or slots); made when the content joins the field.
    std::shared_ptr<SlotModule> slotModule;
    // Tint of the body of a content without a known chip colour.
    Platform::Color color = Platform::Color::White();
    // Whether the content stops line hits (for the line-breaking kinds).
    bool breakLines = false;
    // Pause between the start of destroying and its visible part, in seconds.
    float destroyingDelay = 0.2f;
    // The last hit that reached the content; none after a near hit.
    std::shared_ptr<HitContext> hitContext;
    // Set when destroying starts or by MarkAsDestroyed; a destroyed content takes no more hits.
    bool destroyed = false;
    std::shared_ptr<LevelContentAnimator::OpenLoopCloseLayer> flashingAnimationLayer;
    std::shared_ptr<LevelContentAnimator::OpenLoopCloseLayer> selectionAnimationLayer;

    // Whether no other content of the same base kind may share a slot with this one.
    virtual bool IsUniqueContent() const = 0;
    // After Slot::AddContent placed the content; nothing here.
    virtual void OnChangeSlot() {}
    virtual bool BreakTheLine() const { return breakLines; }
    virtual const std::optional<std::string>& destroyingEffect() const { return destroyingEffectName; }
    virtual void SetDestroyingEffect(std::optional<std::string> value) {
        destroyingEffectName = std::move(value);
    }
    // Kinds refuse hits here (lined bombs by the hit's driver).
    virtual bool CanBeHit(const std::shared_ptr<HitContext>& context) const;
    virtual bool destroying() const { return destroyingFlag; }
    void SetDestroying(bool value) { destroyingFlag = value; }
    virtual void MarkAsDestroyed() { destroyed = true; }
    // Hooks of the destroying sequence; nothing here.
    virtual void OnStartDestroying() {}
    virtual void OnEndDestroying() {}
    virtual void OnCreateDestroyingEffect(const std::shared_ptr<Kovrel::Effects::Effect>& effect);
    // What the destroying effect is handed: here a repaint in the content's colour.
    virtual std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>>
    GetDestroyingEffectCallbacks() const;
    virtual void OnRepaint(const std::shared_ptr<ItemColorPalette>& colorPalette);
    // The content's chip colour; meaningful for coloured kinds.
    virtual ItemColorInfo colorInfo() const { return colorInfoValue; }
    virtual void SetColorInfo(const ItemColorInfo& value) { colorInfoValue = value; }
    // The selection layer: "OnSelect", "Selected", then "OnUnselect" when it ends.
    virtual void OnSelect();
    virtual void OnUnselect();

    // The position relative to the content's module (its slot); the module counts as the origin
    // while the content has none.
    Platform::Vector2 localPosition() const;
    void SetLocalPosition(Platform::Vector2 value);

    // Leaves every slot of the module.
    void BreakParent();
    // Marks the content destroyed, takes it out of its slots, then hides and kills it: no
    // destroying sequence, no score, no destroyed events.
    void HideAndKill() override;

    // Takes one layer or starts destroying, and answers the points: 0 for a content that is
    // dead, off its field, not destroyable, destroying or destroyed, born in this match cycle
    // (unless the player hits it) or refusing the hit. Destroying needs the field's matching
    // pool open; when the pool refuses, its error is logged and nothing changes.
    int Hit(const std::shared_ptr<HitContext>& context);
    // Hit, then the points go to the level's score and show at the content in its colour.
    void HitAndScore(const std::shared_ptr<HitContext>& context);

    // Sets the colour of a coloured content, then repaints its body (palette parts, OnRepaint,
    // the sprite repaint of the colour ID) when it has one.
    static void Repaint(const std::shared_ptr<ItemColorPalette>& colorPalette, SlotContent& content,
                        const ItemColorInfo& colorInfo);

    // A flashing loop ("Flashing") at priority 2 until StopFlashing.
    void Flashing();
    void StopFlashing();

    // The variables of LevelContent, then ColoredVariable for coloured kinds and LayeredVariable
    // for layered ones.
    Kovrel::Routine GetVariblesTypes() const override;
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;

    // A body only while the simulation (when there is one) allows bodies.
    std::shared_ptr<Platform::EntityBody> EmitBody() override;
    // Joins the field: level content steps, layer display, slot module, colour, near hits.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Leaves its slots and stops listening to hits.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    // After the level content keys: "shortName", "miniIcon"; for destroyable kinds
    // "destroyingEffect", "scoreReward", "destroyingDelay" and for layered ones "layer",
    // "layersCount", "layerScoreReward", "layerDownEffect"; "color" unless coloured;
    // "breakLines" for line breakers.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // Pooled bodies that start in their initial pose.
    std::shared_ptr<Platform::EntityBody> CreateBodyComponent() const override;

private:
    static Kovrel::Routine DestroyingSequence(std::shared_ptr<SlotContent> self);
    void OnNearHit(const std::shared_ptr<HitContext>& context);
    // The layer display of a layered content's body.
    void TriggerLayer(int layer);

    ItemColorInfo colorInfoValue = ItemColorInfo::Unknown;
    std::optional<std::string> destroyingEffectName;
    bool destroyingFlag = false;
    std::optional<Kovrel::EventToken> nearHitToken;
};

constexpr SlotContent::EmitType operator|(SlotContent::EmitType a, SlotContent::EmitType b) {
    return static_cast<SlotContent::EmitType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(SlotContent::EmitType value, SlotContent::EmitType flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

// Blocks: a slot's current content before anything else (content order 0), so a hit on the slot
// reaches the block alone. One block per slot: a block entering a slot takes the place of the
// previous one. A chip that the design puts in the same slot stays listed beside it.
class Block : public SlotContent {
public:
    // How falling treats a slot with this block: an obstacle ends the walk, a hole is passed over.
    enum class BlockingType { Obstacle = 0, Hole = 1 };

    BlockingType blockingType = BlockingType::Obstacle;

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    bool IsUniqueContent() const override { return true; }

    // The slot content keys, then "blockingType".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    Block() = default;
};

// Chips (content order 1) are declared in board/Chip.h.

// Slot modifiers such as jelly and tags (content order 3): they lie under the chip of a slot and
// are hit together with it. A slot holds any number of them.
class SlotModifier : public SlotContent {
public:
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    bool IsUniqueContent() const override { return false; }

protected:
    SlotModifier() = default;
};

// Chip generators (content order 5) are declared in board/ChipGenerator.h.

// Routes IDestroyable to the slot content's own members and keeps the kind's score reward. A
// kind with a visible destruction of its own overrides Destroying; this one ends at once.
template <class Base> class DestroyableContent : public Base, public virtual IDestroyable {
public:
    Kovrel::Routine Destroying() override { return Ended(); }
    void MarkAsDestroyed() override { Base::MarkAsDestroyed(); }
    int scoreReward() const override { return reward; }
    void SetScoreReward(int value) override { reward = value; }
    bool destroying() const override { return Base::destroying(); }
    const std::optional<std::string>& destroyingEffect() const override { return Base::destroyingEffect(); }
    void SetDestroyingEffect(std::optional<std::string> value) override {
        Base::SetDestroyingEffect(std::move(value));
    }

protected:
    int reward = 0;

private:
    static Kovrel::Routine Ended() { co_return; }
};

// DestroyableContent with the layers of a layered kind. Kinds set their defaults in their
// constructors and play their layer change in OnChangeLayer (nothing here).
template <class Base> class LayeredContent : public DestroyableContent<Base>, public virtual ILayered {
public:
    int layersCount() const override { return count; }
    void SetLayersCount(int value) override { count = value; }
    int layer() const override { return current; }
    void SetLayer(int value) override { current = value; }
    int layerScoreReward() const override { return layerReward; }
    void SetLayerScoreReward(int value) override { layerReward = value; }
    const std::optional<std::string>& layerDownEffect() const override { return layerEffect; }
    void SetLayerDownEffect(std::optional<std::string> value) override { layerEffect = std::move(value); }
    void OnChangeLayer(int) override {}

protected:
    int count = 0;
    int current = 0;
    int layerReward = 0;
    std::optional<std::string> layerEffect;
};

} // namespace KMatchThree::Core
