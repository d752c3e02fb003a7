#pragma once

#include "board/ItemColorInfo.h"
#include "platform/Rect.h"
#include "utility/Object.h"
#include "utility/Routine.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform {
class Sprite;
}

// What a slot content kind can do. Kinds declare their capabilities by implementing these
// interfaces; the slot descriptions, the slots and the level run test for them. A slot content
// serves several members with its own (SlotContent::colorInfo, MarkAsDestroyed, destroying,
// destroyingEffect, BreakTheLine), so a kind only says what it is and routes the interface to
// them; DestroyableContent and LayeredContent (SlotContent.h) do that routing for the destroyable
// and layered kinds and keep their rewards and layers.
namespace KMatchThree::Core {

class BigShape;
class Level;
class SlotInfo;

// Destroyed by hits through a visible destruction of its own.
class IDestroyable : public virtual Kovrel::Object {
public:
    // The kind's visible destruction (a clip, a flight, a collection); the destroying sequence
    // runs it to its end before the content leaves its slots and dies.
    virtual Kovrel::Routine Destroying() = 0;
    virtual void MarkAsDestroyed() = 0;
    // Points of the hit that destroys the content.
    virtual int scoreReward() const = 0;
    virtual void SetScoreReward(int value) = 0;
    virtual bool destroying() const = 0;
    // Name of the effect emitted when the content is destroyed; none or empty emits nothing.
    virtual const std::optional<std::string>& destroyingEffect() const = 0;
    virtual void SetDestroyingEffect(std::optional<std::string> value) = 0;
};

// Loses layers to hits before it is destroyed.
class ILayered : public virtual IDestroyable {
public:
    // Kept with the prototype; play never reads it.
    virtual int layersCount() const = 0;
    virtual void SetLayersCount(int value) = 0;
    // Layers left.
    virtual int layer() const = 0;
    virtual void SetLayer(int value) = 0;
    // Points of a hit that only takes a layer.
    virtual int layerScoreReward() const = 0;
    virtual void SetLayerScoreReward(int value) = 0;
    virtual const std::optional<std::string>& layerDownEffect() const = 0;
    virtual void SetLayerDownEffect(std::optional<std::string> value) = 0;
    // After a hit took a layer and others are left.
    virtual void OnChangeLayer(int layer) = 0;
};

// Carries a chip colour that matching compares.
class IColored : public virtual Kovrel::Object {
public:
    virtual ItemColorInfo colorInfo() const = 0;
    virtual void SetColorInfo(const ItemColorInfo& value) = 0;
};

// Stops line hits.
class ILineBreaker : public virtual Kovrel::Object {
public:
    virtual bool BreakTheLine() const = 0;
};

// Takes a hit when a match touches a neighbouring slot.
class INearHitDestroyable : public virtual IDestroyable {};

// Covers several slots: its module links it into every slot of its shape that the board has.
class IBigSlotContent : public virtual Kovrel::Object {
public:
    virtual std::shared_ptr<BigShape> GetBigShape() const = 0;
};

// Placed in a new slot of the level editor when it suits the slot.
class IDefaultSlotContent : public virtual Kovrel::Object {
public:
    virtual bool IsSuitableForNewSlot(const Level& level, const SlotInfo& slotInfo) const = 0;
};

// The chips that a shuffle moves.
class IShuffled : public virtual Kovrel::Object {};

// Declared for blocks that hold chips; no kind implements it.
class IChipContainerBlock : public virtual Kovrel::Object {};

// Shows an overlay sprite on its body; none hides it.
class IContentWithOverlay : public virtual Kovrel::Object {
public:
    virtual void SetOverlay(const std::shared_ptr<Platform::Sprite>& sprite) = 0;
};

// Changes the rectangle of its slot (the board's edge is built from slot rectangles).
class ISlotRectModifier : public virtual Kovrel::Object {
public:
    virtual Platform::Rect ModifySlotRect(Platform::Rect rect) const = 0;
};

} // namespace KMatchThree::Core
