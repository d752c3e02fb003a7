/*
 * Holds the two installed actions in function-local statics and forwards the field's calls to
 * them, skipping an action that is empty.
 */
#include "board/FieldBoosterLists.h"

namespace KMatchThree::Core {

FieldBoosterLists::FillAction& FieldBoosterLists::fillAction() {
    // Built on first use, so Install can run even during static initialisation.
    static FillAction action;
    return action;
}

FieldBoosterLists::ClearAction& FieldBoosterLists::clearAction() {
    static ClearAction action;
    return action;
}

void FieldBoosterLists::Install(FillAction fill, ClearAction clear) {
    fillAction() = std::move(fill);
    clearAction() = std::move(clear);
}

void FieldBoosterLists::Fill(const std::shared_ptr<Field>& field) {
    if (auto& action = fillAction()) action(field);
}

void FieldBoosterLists::Clear() {
    if (auto& action = clearAction()) action();
}

} // namespace KMatchThree::Core
