/*
 * Finds or creates the registry kept in a field's context and turns the field's reactions into
 * pending reactors. Fill can run again while reactors still wait: it adds to the list and sorts it
 * as a whole.
 */
#include "board/Reactions.h"

#include <algorithm>

namespace KMatchThree::Core {

std::shared_ptr<Reactions> Reactions::Get(Field& field) {
    auto& context = *field.GetContext();
    if (auto present = context.GetArgument<Reactions>())
        return present;
    // The field must already be owned by a shared pointer here, or shared_from_this throws.
    auto made = std::make_shared<Reactions>(std::static_pointer_cast<Field>(field.shared_from_this()));
    context.SetArgument<Reactions>(made);
    return made;
}

void Reactions::Fill(Reaction::Type type) {
    auto owner = field();
    if (!owner)
        return;
    for (auto& reaction : owner->GetContext()->GetMembers<Reaction>()) {
        if (!SharesFlag(reaction->GetReactionType(), type))
            continue;
        // A Move | Gravity reaction (5) still pending from a move is not added again when Gravity
        // (4) fills.
        bool pending =
            std::any_of(reactors.begin(), reactors.end(), [&](const std::shared_ptr<Reactor>& reactor) {
                return reactor->reaction() == reaction;
            });
        if (pending)
            continue;
        reactors.push_back(std::make_shared<Reactor>([reaction] { return reaction->React(); }, reaction));
    }
    std::stable_sort(reactors.begin(), reactors.end(),
                     [](const std::shared_ptr<Reactor>& a, const std::shared_ptr<Reactor>& b) {
                         return a->reaction()->GetPriority() < b->reaction()->GetPriority();
                     });
}

} // namespace KMatchThree::Core
