#pragma once

#include <functional>
#include <memory>

namespace KMatchThree {
class Field;
}

// The field's side of the booster lists: the field fills them when it has slid in and empties
// them when it slides out or goes away. The boosters themselves belong to the level run, which
// installs the two actions at start-up; until it does, both do nothing.
namespace KMatchThree::Core {

class FieldBoosterLists {
public:
    using FillAction = std::function<void(const std::shared_ptr<Field>&)>;
    using ClearAction = std::function<void()>;

    // Installed once at start-up by the level run; an empty action does nothing.
    static void Install(FillAction fill, ClearAction clear);

    static void Fill(const std::shared_ptr<Field>& field);
    static void Clear();

private:
    static FillAction& fillAction();
    static ClearAction& clearAction();
};

} // namespace KMatchThree::Core
