/*
 * Takes reactors from the front of the field's list until one asks for gravity or the list is
 * empty, which leads to a WaitTask. Reactors left in the list at a gravity result wait for a later
 * run of this task.
 */
#include "level/ReactionTask.h"

#include "board/Field.h"
#include "board/Reactions.h"
#include "level/GravityTask.h"
#include "level/WaitTask.h"

#include <algorithm>

namespace KMatchThree::Core {

// The routine owns a reference to its task, so the task outlives every wait inside it.
Kovrel::Routine ReactionTask::Logic() { return LogicOf(std::static_pointer_cast<ReactionTask>(shared_from_this())); }

Kovrel::Routine ReactionTask::LogicOf(std::shared_ptr<ReactionTask> self) {
    auto owner = self->gameplay();
    auto board = self->field();
    if (!owner || !board)
        co_return;
    auto reactions = Reactions::Get(*board);
    auto& reactors = reactions->reactors;
    auto drop = [&reactors](const std::shared_ptr<Reactor>& reactor) { std::erase(reactors, reactor); };
    while (!reactors.empty()) {
        auto reactor = reactors.front();
        // The starting value means that a reaction which sets no result is dropped, not run again
        // endlessly.
        auto result = std::make_shared<Reactor::Result>(Reactor::Result::CompleteToContinue);
        auto run = Reactor::Run(reactor, result);
        co_yield std::move(run);
        switch (*result) {
        case Reactor::Result::CompleteToGravity:
            drop(reactor);
            owner->NextTask<GravityTask>();
            co_return;
        case Reactor::Result::GravityToRepeate:
            reactor->Reset();
            owner->NextTask<GravityTask>();
            co_return;
        case Reactor::Result::CompleteToContinue:
            drop(reactor);
            break;
        }
    }
    owner->NewTask<WaitTask>();
}

} // namespace KMatchThree::Core
