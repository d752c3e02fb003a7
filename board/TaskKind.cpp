/*
 * Looks up the named kind and the task's own type in the type catalog; if either is unregistered,
 * the answer is false.
 */
#include "board/TaskKind.h"

#include "board/LevelGameplay.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree::Core {

bool IsTaskOfKind(const LevelGameplayTask& task, std::string_view fullName) {
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    const auto* kind = catalog.FindByFullName(std::string(fullName));
    const auto* own = catalog.Find(typeid(task));
    return kind && own && kind->IsAssignableFrom(*own);
}

} // namespace KMatchThree::Core
