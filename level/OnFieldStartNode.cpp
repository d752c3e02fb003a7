#include "level/OnFieldStartNode.h"

#include "board/Field.h"
#include "board/LevelEvents.h"

namespace KMatchThree::Core {

void OnFieldStartNode::RegisterEvent(const std::shared_ptr<Field>& field) {
    if (!field->events)
        return;
    // Weak both ways: the field's hub must not keep the node's script, nor the field itself.
    std::weak_ptr<Field> fieldRef = field;
    std::weak_ptr<LevelScriptNode> nodeRef = weak_from_this();
    field->events->onLevelStart += [fieldRef, nodeRef] {
        auto node = std::static_pointer_cast<OnFieldStartNode>(nodeRef.lock());
        auto current = fieldRef.lock();
        if (node && current)
            node->PushOutput(With(current));
    };
}

} // namespace KMatchThree::Core
