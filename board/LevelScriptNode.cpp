#include "board/LevelScriptNode.h"

#include "board/Field.h"
#include "platform/GlobalScheduler.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"

namespace KMatchThree::Core {

std::shared_ptr<Field> LevelScriptNode::FieldOf(const Platform::PortValues& args) {
    auto* field = Platform::GraphPort::FirstOf<std::shared_ptr<Field>>(args);
    return field ? *field : nullptr;
}

bool LevelScriptNode::IsAlive(const std::shared_ptr<Field>& field) { return field && field->IsAlive(); }

Platform::PortValues LevelScriptNode::With(const std::shared_ptr<Field>& field) { return {std::any(field)}; }

void LevelScriptNode::StartRoutine(Kovrel::Routine logic) {
    // A run that did all it had to before its first step.
    if (!logic)
        return;
    auto owner = context();
    auto space = owner ? owner->GetArgument<Platform::PlaySpace>() : nullptr;
    auto& scheduler = space ? space->Scheduler() : Platform::GlobalScheduler::Update();
    scheduler.Start(Keeping(weak_from_this().lock(), std::move(logic)));
}

Kovrel::Routine LevelScriptNode::Keeping(std::shared_ptr<LevelScriptNode> node, Kovrel::Routine logic) {
    // Locals go in reverse order: the node's routine before the node it runs on.
    auto self = std::move(node);
    auto body = std::move(logic);
    co_yield body;
}

} // namespace KMatchThree::Core
