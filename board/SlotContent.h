#pragma once

#include "board/ItemColorInfo.h"
#include "board/LevelContent.h"
#include "board/SlotContentInterfaces.h"
#include "utility/TypeCatalog.h"

// The base of everything that sits in slots (blocks, chips, slot modifiers, chip generators), and
// the four base kinds under which slots and slot descriptions group their contents. The content
// order of a base kind is an attribute of that kind's own class in the type catalogue, so slot
// descriptions find the kinds and their order by discovery.
namespace KMatchThree::Core {

// The content order of a base kind of slot content: smaller orders come first in a slot. Only
// the base kind's own class carries it; derived kinds do not inherit it.
class BaseContentOrderAttribute final : public Kovrel::Utilities::Attribute {
public:
    explicit BaseContentOrderAttribute(int order) : order(order) {}
    bool Inherited() const override { return false; }

    int order;
};

// What every slot content has: whether it is alone of its kind in a slot, its chip colour and the
// design variables of its capabilities. The field places it in slots; the rest of its life comes
// with the slot and the hits.
class SlotContent : public LevelContent {
public:
    // Whether no other content of the same base kind may share a slot with this one.
    virtual bool IsUniqueContent() const = 0;

    // The content's chip colour; meaningful for coloured kinds.
    virtual ItemColorInfo colorInfo() const { return colorInfoValue; }
    virtual void SetColorInfo(const ItemColorInfo& value) { colorInfoValue = value; }

    // The variables of LevelContent, then ColoredVariable for coloured kinds and LayeredVariable
    // for layered ones.
    Kovrel::Routine GetVariblesTypes() const override;

private:
    ItemColorInfo colorInfoValue = ItemColorInfo::Unknown;
};

// Blocks: a slot's current content before anything else (content order 0).
class Block : public SlotContent {
public:
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
};

// Chips (content order 1).
class Chip : public SlotContent {
public:
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
};

// Slot modifiers such as jelly and tags (content order 3).
class SlotModifier : public SlotContent {
public:
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
};

// Chip generators (content order 5).
class ChipGenerator : public SlotContent {
public:
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
};

} // namespace KMatchThree::Core
