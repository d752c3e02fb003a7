/*
 * Gives tasks their link to the level's context and runs the handshake by which outside code holds
 * the turn loop. Logic sets Started, WaitAccess in the owner's routine sees that and ends, and
 * Dispose, called directly or through Hold, sets Complete, which lets Logic end. The two routines
 * meet only through the state field, read once a frame.
 */
#include "board/LevelGameplayTask.h"

#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "platform/SpaceContext.h"
#include "utility/TypeCatalog.h"

#include <typeindex>

namespace KMatchThree::Core {

std::shared_ptr<Platform::SpaceContext> LevelGameplayTask::Context() const {
    auto owner = gameplay();
    return owner ? owner->Context() : nullptr;
}

std::string LevelGameplayTask::ToString() const {
    if (const auto* type = Kovrel::Utilities::TypeCatalog::Application().Find(std::type_index(typeid(*this))))
        return type->Name();
    return "Task";
}

void LevelGameplayTask::OnCreate() {
    if (auto context = Context())
        events = context->GetArgument<LevelEvents>();
}

ExternalTask::Hold& ExternalTask::Hold::operator=(Hold&& other) noexcept {
    // Without this check, assigning a Hold to itself would dispose the very task it keeps.
    if (this != &other) {
        Release();
        task = std::move(other.task);
    }
    return *this;
}

void ExternalTask::Hold::Release() {
    if (auto held = std::exchange(task, nullptr))
        held->Dispose();
}

// The coroutine takes a shared pointer, so the task stays alive while suspended even if its queue
// drops it.
Kovrel::Routine ExternalTask::Logic() { return LogicOf(std::static_pointer_cast<ExternalTask>(shared_from_this())); }

Kovrel::Routine ExternalTask::LogicOf(std::shared_ptr<ExternalTask> self) {
    // Its owner gave up before its turn: nothing waits for access any more.
    if (self->state == State::Complete) {
        self->state = State::None;
        co_return;
    }
    self->state = State::Started;
    while (self->state != State::Complete)
        co_yield Kovrel::NextFrame{};
    self->state = State::None;
}

Kovrel::Routine ExternalTask::WaitAccess() {
    return WaitAccessOf(std::static_pointer_cast<ExternalTask>(shared_from_this()));
}

Kovrel::Routine ExternalTask::WaitAccessOf(std::shared_ptr<ExternalTask> self) {
    while (self->state != State::Started)
        co_yield Kovrel::NextFrame{};
}

} // namespace KMatchThree::Core
