#pragma once

#include "board/ContentInfoVariable.h"
#include "board/Field.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/level/SwapFixtures.h"

#include <memory>
#include <string>

namespace SwapTests {

// Puts a clone of the catalogue's content `id` (in `colour` when it takes one) into the slot at
// (x, y) in place of what is there.
template <class T = KMatchThree::Core::SlotContent>
std::shared_ptr<T> Place(SwapLevel& level, int x, int y, const std::string& id,
                         KMatchThree::Core::ItemColorInfo colour = KMatchThree::Core::ItemColorInfo::None) {
    using namespace KMatchThree::Core;
    auto content = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<SlotContent>(id));
    if (!content)
        return nullptr;
    if (colour.type != ItemColor::None) {
        auto variable = std::make_shared<ColoredVariable>();
        variable->info = colour;
        content->SetupVariable(variable);
    }
    auto slot = level.At(x, y);
    if (auto old = slot->GetCurrentContent())
        old->Kill();
    level.field->AddContent(content);
    slot->AddContent(content);
    return std::dynamic_pointer_cast<T>(content);
}

} // namespace SwapTests
