/*
 * Keeps a behaviour's membership of its space context in step with whether it is enabled:
 * SetContext moves it between contexts, and the enable callbacks add and remove it.
 */
#include "platform/ContextBehaviour.h"

#include "platform/SpaceContext.h"

namespace Platform {

void ContextBehaviour::SetContext(const std::shared_ptr<SpaceContext>& value) {
    if (auto previous = context.lock())
        previous->RemoveBehaviour(*this);
    context = value;
    // A disabled behaviour just remembers the context; OnEnable joins it later.
    if (value && IsActiveAndEnabled())
        value->AddBehaviour(std::static_pointer_cast<ContextBehaviour>(shared_from_this()));
}

void ContextBehaviour::OnEnable() {
    if (auto current = context.lock())
        current->AddBehaviour(std::static_pointer_cast<ContextBehaviour>(shared_from_this()));
}

void ContextBehaviour::OnDisable() {
    if (auto current = context.lock())
        current->RemoveBehaviour(*this);
}

} // namespace Platform
