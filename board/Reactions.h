#pragma once

#include "board/Field.h"
#include "board/Reaction.h"
#include "platform/SpaceContext.h"
#include "utility/KDebug.h"

#include <memory>
#include <vector>

// The reactions registry of a field: the pending reactors of the reaction phase, filled at a
// move, after a matching pass that changed the field and after a fall, and run by the reaction
// task first to last. It also makes the reactions themselves: each field holds at most one of a
// kind, made by the first content that needs it. An argument of the field context.
namespace KMatchThree::Core {

class Reactions {
public:
    explicit Reactions(const std::shared_ptr<Field>& field) : fieldRef(field) {}

    // The registry of the field, made and stored in its context on first use.
    static std::shared_ptr<Reactions> Get(Field& field);

    // Pending reactors in the order they run.
    std::vector<std::shared_ptr<Reactor>> reactors;

    std::shared_ptr<Field> field() const { return fieldRef.lock(); }

    // Adds a reactor for every reaction of the field (in registry order) whose type shares a
    // flag with the moment and that has none yet, then orders the reactors by ascending priority
    // (equal priorities keep their order).
    void Fill(Reaction::Type type);
    // The field's reaction of kind T; without one a new T registered with the field. An error
    // while making it is logged and gives none.
    template <class T> std::shared_ptr<T> Emit();

private:
    std::weak_ptr<Field> fieldRef;
};

template <class T> std::shared_ptr<T> Reactions::Emit() {
    auto owner = field();
    if (!owner)
        return nullptr;
    if (auto present = owner->GetContext()->template GetMember<T>())
        return present;
    try {
        auto made = std::make_shared<T>();
        owner->AddContent(made);
        return made;
    } catch (...) {
        Kovrel::KDebug::Log::CurrentException();
        return nullptr;
    }
}

} // namespace KMatchThree::Core
