/*
 * Leaves the waiting to the gameplay's WaitForTask and pushes the field if it is still alive
 * afterwards.
 */
#include "level/WaitTaskNode.h"

#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "level/WaitTask.h"

namespace KMatchThree::Core {

Kovrel::Routine WaitTaskNode::Logic(const Platform::PortValues& args) {
    return Run(std::static_pointer_cast<WaitTaskNode>(weak_from_this().lock()), FieldOf(args));
}

Kovrel::Routine WaitTaskNode::Wait(std::weak_ptr<Field> fieldRef) {
    // Held across the wait in place of the field, whose own pointer ends with the if below.
    std::shared_ptr<LevelGameplay> gameplay;
    if (auto field = fieldRef.lock(); IsAlive(field))
        gameplay = field->gameplay;
    // A failed gameplay runs no task again.
    if (!gameplay || gameplay->IsLevelFailed())
        co_return;
    auto wait = gameplay->WaitForTask<WaitTask>();
    co_yield wait;
}

Kovrel::Routine WaitTaskNode::Run(std::shared_ptr<WaitTaskNode> self, std::weak_ptr<Field> fieldRef) {
    if (!IsAlive(fieldRef.lock()))
        co_return;
    auto wait = Wait(fieldRef);
    co_yield wait;
    // Looked up anew, since the field may have been killed meanwhile. A failed gameplay gets here
    // too, because Wait then ends at once.
    if (auto field = fieldRef.lock(); IsAlive(field) && self)
        self->PushOutput(With(field));
}

} // namespace KMatchThree::Core
