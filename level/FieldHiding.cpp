/*
 * Shares a small state object through the field's context so that the first caller runs the slide
 * and later callers wait for it or pass. A field without a context gets no slide.
 */
#include "level/FieldHiding.h"

#include "board/Field.h"
#include "platform/SpaceContext.h"

namespace KMatchThree::Core {

namespace {

// Kept in the field's context.
struct HidingState {
    bool started = false;
    bool done = false;
};

std::shared_ptr<HidingState> StateOf(const Field& field, bool create) {
    auto& context = field.GetContext();
    if (!context)
        return nullptr;
    auto state = context->GetArgument<HidingState>();
    if (!state && create) {
        state = std::make_shared<HidingState>();
        context->SetArgument<HidingState>(state);
    }
    return state;
}

} // namespace

bool FieldHiding::HasStarted(const Field& field) {
    // Only looks the state up, so asking leaves the context unchanged.
    auto state = StateOf(field, false);
    return state && state->started;
}

Kovrel::Routine FieldHiding::Hide(std::weak_ptr<Field> fieldRef) {
    auto field = fieldRef.lock();
    if (!field)
        co_return;
    auto state = StateOf(*field, true);
    if (!state)
        co_return;
    if (state->started) {
        // The waiting routine keeps just the state, not the field, so it can't prolong the field's
        // life.
        field.reset();
        auto ended = [state] { return state->done; };
        co_yield Kovrel::WaitUntil(ended);
        co_return;
    }
    // Set before the first yield; a second caller in the same frame therefore waits instead of
    // sliding the field again.
    state->started = true;
    // Marked done however the slide ends, so nobody waits for a slide that was stopped.
    struct Done {
        std::shared_ptr<HidingState> state;
        ~Done() { state->done = true; }
    } done{state};
    auto hiding = field->Hiding();
    field.reset();
    co_yield hiding;
}

} // namespace KMatchThree::Core
