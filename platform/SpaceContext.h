#pragma once

#include "utility/Event.h"
#include "utility/OrderedMap.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

// A typed lookup shared by the members of one space or field: arguments (one object per kind,
// such as the field, its level record or its event hub) and members (the entities registered in
// it, in registration order). A context may have a parent; the lookups that say so fall back to
// it when this context lacks what is asked for. The field's context and its puzzle space's context
// are separate, and every caller uses the one its rule names. Main thread only.
namespace Platform {

class SpaceEntity;
class ContextBehaviour;

class SpaceContext final : public std::enable_shared_from_this<SpaceContext> {
public:
    explicit SpaceContext(std::string name, std::shared_ptr<SpaceContext> parent = nullptr)
        : name(std::move(name)), parent(std::move(parent)) {}
    SpaceContext(const SpaceContext&) = delete;
    SpaceContext& operator=(const SpaceContext&) = delete;

    const std::string& Name() const { return name; }
    std::shared_ptr<SpaceContext> Parent() const { return parent; }

    // Sets the argument of kind T (replacing one of the same kind, which keeps its place) and
    // tells those waiting for it.
    template <class T> void SetArgument(std::shared_ptr<T> value) { Store<T>(value, false); }
    // The same, holding the argument weakly: for an owner that is its own context's argument
    // (the field in its field context), which must not keep itself alive.
    template <class T> void SetWeakArgument(const std::shared_ptr<T>& value) { Store<T>(value, true); }

private:
    struct Argument {
        std::shared_ptr<void> strong;
        std::weak_ptr<void> weak;
        std::shared_ptr<void> Get() const { return strong ? strong : weak.lock(); }
    };

    template <class T> void Store(const std::shared_ptr<T>& value, bool weak) {
        std::type_index kind(typeid(T));
        Argument argument;
        if (weak)
            argument.weak = std::static_pointer_cast<void>(value);
        else
            argument.strong = std::static_pointer_cast<void>(value);
        arguments.Set(kind, std::move(argument));
        if (auto* waiting = waiters.Find(kind)) {
            auto callbacks = std::move(*waiting);
            waiters.Remove(kind);
            for (auto& callback : callbacks)
                callback(std::static_pointer_cast<void>(value));
        }
    }

public:
    // The argument of kind T of this context, or of its parents when `includeParent`; none when
    // no context has one.
    template <class T> std::shared_ptr<T> GetArgument(bool includeParent = false) const {
        if (auto* found = arguments.Find(std::type_index(typeid(T))))
            if (auto value = found->Get())
                return std::static_pointer_cast<T>(value);
        if (includeParent && parent)
            return parent->GetArgument<T>(true);
        return nullptr;
    }
    template <class T> bool HasArgument() const { return arguments.ContainsKey(std::type_index(typeid(T))); }
    template <class T> bool RemoveArgument() { return arguments.Remove(std::type_index(typeid(T))); }
    // Calls `callback` with the argument of kind T now when there is one, else once it is set.
    template <class T> void WhenArgument(std::function<void(std::shared_ptr<T>)> callback) {
        if (auto present = GetArgument<T>()) {
            callback(present);
            return;
        }
        waiters[std::type_index(typeid(T))].push_back(
            [callback = std::move(callback)](std::shared_ptr<void> value) { callback(std::static_pointer_cast<T>(value)); });
    }

    // Registers an entity: it becomes the entity's context, the entity is initialized, listed and
    // announced through onItemAdded. False (and nothing done) when it is listed already.
    bool Add(const std::shared_ptr<SpaceEntity>& entity);
    // Takes an entity off the list; false when it is not listed. Its context is cleared.
    bool Remove(const SpaceEntity& entity);
    bool Contains(const SpaceEntity& entity) const;
    const std::vector<std::shared_ptr<SpaceEntity>>& Members() const { return members; }

    // The first member that is a T, in registration order (with `includeParent`, then the
    // parent's); none when there is none.
    template <class T> std::shared_ptr<T> GetMember(bool includeParent = false) const {
        for (auto& member : members)
            if (auto typed = std::dynamic_pointer_cast<T>(member))
                return typed;
        if (includeParent && parent)
            return parent->GetMember<T>(true);
        return nullptr;
    }
    template <class T> std::vector<std::shared_ptr<T>> GetMembers() const {
        std::vector<std::shared_ptr<T>> found;
        for (auto& member : members)
            if (auto typed = std::dynamic_pointer_cast<T>(member))
                found.push_back(std::move(typed));
        return found;
    }

    // Scene behaviours that joined this context, in the order they joined.
    void AddBehaviour(const std::shared_ptr<ContextBehaviour>& behaviour);
    void RemoveBehaviour(const ContextBehaviour& behaviour);
    template <class T> std::shared_ptr<T> GetBehaviour() const {
        for (auto& weak : behaviours)
            if (auto typed = std::dynamic_pointer_cast<T>(weak.lock()))
                return typed;
        return nullptr;
    }

    // Kills every member (last registered first, so that what was built on top goes first) and
    // drops the arguments. The context stays usable but empty.
    void Destroy();
    bool IsDestroyed() const { return destroyed; }

    Kovrel::Event<const std::shared_ptr<SpaceEntity>&> onItemAdded;

private:
    std::string name;
    std::shared_ptr<SpaceContext> parent;
    Kovrel::OrderedMap<std::type_index, Argument> arguments;
    Kovrel::OrderedMap<std::type_index, std::vector<std::function<void(std::shared_ptr<void>)>>> waiters;
    std::vector<std::shared_ptr<SpaceEntity>> members;
    std::vector<std::weak_ptr<ContextBehaviour>> behaviours;
    bool destroyed = false;
};

} // namespace Platform
