#pragma once

#include "utility/Routine.h"

#include <memory>

namespace KMatchThree {
class Field;
}

// The field's slide out at the end of its play, once: the level-failed handler, the fast-forward
// of the completion bonus and the completion node may each ask for it, and a field must slide out
// only once. A routine that asks while the slide runs waits for that slide; one that asks after it
// ended goes on at once. Nothing for a field that is gone.
namespace KMatchThree::Core {

class FieldHiding final {
public:
    static Kovrel::Routine Hide(std::weak_ptr<Field> field);
    // Whether the field's slide out has started (running or ended).
    static bool HasStarted(const Field& field);
};

} // namespace KMatchThree::Core
