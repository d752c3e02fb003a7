#include "board/Reaction.h"

#include "utility/Errors.h"

namespace KMatchThree::Core {

const Kovrel::Utilities::TypeInfo& Reaction::GetContentBaseType() const { return Kovrel::Utilities::TypeOf<Reaction>(); }

Reactor::Reactor(std::function<Kovrel::Routine()> provider, std::shared_ptr<Reaction> reaction)
    : reactionRef(std::move(reaction)), provider(std::move(provider)) {
    if (!this->provider)
        throw Kovrel::NullReferenceError("provider");
    current = this->provider();
}

Kovrel::Routine Reactor::Run(std::shared_ptr<Reactor> reactor, std::shared_ptr<Result> result) {
    if (!reactor)
        throw Kovrel::NullReferenceError("reactor");
    if (!result)
        throw Kovrel::NullReferenceError("result");
    *result = Result::CompleteToContinue;
    // Stepped here, not yielded as a nested routine, so that every value the body yields is
    // seen and not only the one it yielded last.
    while (reactor->logic().Step()) {
        auto& logic = reactor->logic();
        if (logic.Current() == Kovrel::Routine::YieldKind::Value)
            if (const auto* value = logic.LastValueAs<Result>())
                *result = *value;
        co_yield Kovrel::NextFrame{};
    }
}

} // namespace KMatchThree::Core
