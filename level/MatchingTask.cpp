#include "level/MatchingTask.h"

#include "board/Field.h"
#include "board/MatchingPool.h"
#include "board/Reactions.h"
#include "level/GravityTask.h"
#include "level/ReactionTask.h"
#include "platform/SpaceContext.h"

namespace KMatchThree::Core {

Kovrel::Routine MatchingTask::Logic() { return LogicOf(std::static_pointer_cast<MatchingTask>(shared_from_this())); }

Kovrel::Routine MatchingTask::LogicOf(std::shared_ptr<MatchingTask> self) {
    auto owner = self->gameplay();
    auto context = self->Context();
    if (!owner || !context)
        co_return;
    auto pool = MatchingPool::Get(*context);
    pool->Open();
    // Closed however the pass ends: stopped with the field, or failing in the rule set.
    struct Close {
        std::shared_ptr<MatchingPool> pool;
        ~Close() {
            if (pool->IsOpen())
                pool->Dispose();
        }
    } close{pool};

    // Whoever queued this pass and waits for it (the player's bomb, a mix, the bonus) gets a step
    // with the pool open and this task current, even when the pass would end within this step, and
    // even when it waits on another scheduler.
    while (pool->PendingOpenWaiters() > 0 || owner->HasPendingWaiterFor(self))
        co_yield Kovrel::NextFrame{};

    auto pass = owner->Matching();
    co_yield std::move(pass);
    auto drained = pool->Wait();
    co_yield std::move(drained);
    if (pool->IsDirty()) {
        if (auto board = self->field())
            Reactions::Get(*board)->Fill(Reaction::Type::Match);
        owner->NextTask<GravityTask>();
    } else {
        owner->NextTask<ReactionTask>();
    }
}

} // namespace KMatchThree::Core
