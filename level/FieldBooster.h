#pragma once

#include <memory>

namespace KMatchThree {
class Field;
}

// The field's boosters: the boosters a level admits, offered in the scroll lists registered as
// "FieldBoosterList" while the field is on screen. The field fills the lists when it has slid in
// and empties them when it slides out or goes away. A level admits field boosters only through a
// field-booster set in its field context; no level has one yet, so filling offers nothing and
// there are no lists to empty.
namespace KMatchThree::Core {

class FieldBooster {
public:
    // Offers the field's boosters in the booster lists; nothing without a field-booster set.
    static void FillBoosterLists(const std::shared_ptr<Field>& field);
    // Empties every booster list.
    static void ClearBoosterLists();
};

} // namespace KMatchThree::Core
