/*
 * Runs the clearing as one coroutine that keeps the node alive but only watches the field. The
 * field is locked afresh after each wait, so one removed in the meantime is skipped instead of
 * being kept alive.
 */
#include "level/ClearFieldNode.h"

#include "board/Chip.h"
#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "level/GravityTask.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"

namespace KMatchThree::Core {

Kovrel::Routine ClearFieldNode::Logic(const Platform::PortValues& args) {
    return Run(std::static_pointer_cast<ClearFieldNode>(weak_from_this().lock()), FieldOf(args));
}

Kovrel::Routine ClearFieldNode::Run(std::shared_ptr<ClearFieldNode> self, std::weak_ptr<Field> fieldRef) {
    std::shared_ptr<LevelGameplay> gameplay;
    if (auto field = fieldRef.lock(); IsAlive(field))
        gameplay = field->gameplay;
    if (!gameplay)
        co_return;
    ExternalTask::Hold hold(gameplay->NewExternalTask());
    auto access = hold.Task()->WaitAccess();
    co_yield access;

    if (auto field = fieldRef.lock(); IsAlive(field))
        for (auto& chip : field->GetContext()->GetMembers<Chip>())
            chip->HideAndKill();
    co_yield Kovrel::WaitForSeconds(0.3, Platform::EngineTime::Current().Scaled());

    // Queued while the external task is still held, so gravity is already next when the release
    // lets the queue move on.
    auto gravity = gameplay->NextTask<GravityTask>();
    hold.Release();
    auto started = gameplay->WaitForTask<GravityTask>();
    co_yield started;
    if (auto field = fieldRef.lock(); IsAlive(field) && self)
        self->PushOutput(With(field));
}

} // namespace KMatchThree::Core
