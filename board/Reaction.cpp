#include "board/Reaction.h"

namespace KMatchThree::Core {

const Kovrel::Utilities::TypeInfo& Reaction::GetContentBaseType() const { return Kovrel::Utilities::TypeOf<Reaction>(); }

Reactor::Reactor(std::function<Kovrel::Routine()> provider, std::shared_ptr<Reaction> reaction)
    : reactionRef(std::move(reaction)), provider(std::move(provider)) {
    current = this->provider();
}

} // namespace KMatchThree::Core
