#pragma once

#include "board/ItemColorInfo.h"
#include "utility/Object.h"

// What a slot content kind can do. Kinds declare their capabilities by implementing these
// interfaces; the slot descriptions, the slots and the level run test for them. A slot content
// serves the members with its own (SlotContent::colorInfo, ...), so a coloured kind only says
// that it is coloured and routes the interface to them.
namespace KMatchThree::Core {

// Destroyed by hits through a visible destruction of its own.
class IDestroyable : public virtual Kovrel::Object {};

// Loses layers to hits before it is destroyed.
class ILayered : public virtual IDestroyable {};

// Carries a chip colour that matching compares.
class IColored : public virtual Kovrel::Object {
public:
    virtual ItemColorInfo colorInfo() const = 0;
    virtual void SetColorInfo(const ItemColorInfo& value) = 0;
};

// Stops line hits.
class ILineBreaker : public virtual Kovrel::Object {};

// Takes a hit when a match touches a neighbouring slot.
class INearHitDestroyable : public virtual IDestroyable {};

// Covers several slots.
class IBigSlotContent : public virtual Kovrel::Object {};

// Placed in a new slot of the level editor when it suits the slot.
class IDefaultSlotContent : public virtual Kovrel::Object {};

// The chips that a shuffle moves.
class IShuffled : public virtual Kovrel::Object {};

// Declared for blocks that hold chips; no kind implements it.
class IChipContainerBlock : public virtual Kovrel::Object {};

// Shows an overlay sprite on its body.
class IContentWithOverlay : public virtual Kovrel::Object {};

// Changes the rectangle of its slot.
class ISlotRectModifier : public virtual Kovrel::Object {};

} // namespace KMatchThree::Core
