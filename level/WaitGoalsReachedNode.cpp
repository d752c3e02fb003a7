/*
 * Polls the field's gameplay once per resume until its level is complete, then passes the field on
 * to the node's output.
 */
#include "level/WaitGoalsReachedNode.h"

#include "board/Field.h"
#include "board/LevelGameplay.h"

namespace KMatchThree::Core {

Kovrel::Routine WaitGoalsReachedNode::Logic(const Platform::PortValues& args) {
    return Run(std::static_pointer_cast<WaitGoalsReachedNode>(weak_from_this().lock()), FieldOf(args));
}

Kovrel::Routine WaitGoalsReachedNode::Run(std::shared_ptr<WaitGoalsReachedNode> self,
                                          std::weak_ptr<Field> fieldRef) {
    while (true) {
        auto field = fieldRef.lock();
        // A field killed while the node waits ends the wait without a push.
        if (!IsAlive(field) || !field->gameplay)
            co_return;
        if (field->gameplay->IsLevelComplete()) {
            if (self)
                self->PushOutput(With(field));
            co_return;
        }
        // The strong reference is dropped before suspending, so a waiting node does not itself
        // keep the field alive between steps.
        field.reset();
        co_yield nullptr;
    }
}

} // namespace KMatchThree::Core
