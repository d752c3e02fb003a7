#include "board/LevelGameplay.h"

#include "board/ColorBake.h"
#include "board/LevelEvents.h"
#include "platform/SpaceContext.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree::Core {

std::string LevelGameplayTask::ToString() const {
    const auto* type = Kovrel::Utilities::TypeCatalog::Application().Find(typeid(*this));
    return type ? type->Name() : "Task";
}

void LevelGameplayTask::OnCreate() {
    auto owner = gameplay();
    auto context = owner ? owner->Context() : nullptr;
    events = context ? context->GetArgument<LevelEvents>() : nullptr;
}

std::unique_ptr<ColorBake> LevelGameplay::GetColorBake() const { return nullptr; }

const Kovrel::Utilities::TypeInfo& LevelGameplay::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelGameplay>();
}

} // namespace KMatchThree::Core
