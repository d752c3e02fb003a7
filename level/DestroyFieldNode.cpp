#include "level/DestroyFieldNode.h"

#include "board/Field.h"

namespace KMatchThree::Core {

Kovrel::Routine DestroyFieldNode::Logic(const Platform::PortValues& args) {
    // Done before the routine's first step, as the push is: the run needs no frame.
    if (auto field = FieldOf(args))
        field->Kill();
    PushOutput({});
    return Kovrel::Routine();
}

} // namespace KMatchThree::Core
