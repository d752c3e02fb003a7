#include "board/SlotContent.h"

#include "board/ContentInfoVariable.h"

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeInfo;
using Kovrel::Utilities::TypeOf;

Kovrel::Routine SlotContent::GetVariblesTypes() const {
    co_yield LevelContent::GetVariblesTypes();
    if (dynamic_cast<const IColored*>(this))
        co_yield &TypeOf<ColoredVariable>();
    if (dynamic_cast<const ILayered*>(this))
        co_yield &TypeOf<LayeredVariable>();
}

const TypeInfo& Block::GetContentBaseType() const { return TypeOf<Block>(); }
const TypeInfo& Chip::GetContentBaseType() const { return TypeOf<Chip>(); }
const TypeInfo& SlotModifier::GetContentBaseType() const { return TypeOf<SlotModifier>(); }
const TypeInfo& ChipGenerator::GetContentBaseType() const { return TypeOf<ChipGenerator>(); }

} // namespace KMatchThree::Core
