#include "level/FieldBooster.h"

namespace KMatchThree::Core {

void FieldBooster::FillBoosterLists(const std::shared_ptr<Field>&) {}

void FieldBooster::ClearBoosterLists() {}

} // namespace KMatchThree::Core
