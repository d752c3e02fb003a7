#pragma once

#include "board/LevelContent.h"

#include <functional>

// Field content that reacts after a move, a match or a fall, and the pending run of one reaction.
// The field's reactions registry makes one reactor per reaction whose type shares a flag with the
// moment (at most one each) and runs them in ascending priority. A reaction's routine may yield
// Reactor::Result values; the last one its body yields decides what the turn loop does next
// (none counts as CompleteToContinue).
namespace KMatchThree::Core {

class Reaction : public LevelContent {
public:
    enum class Type { Move = 1, Match = 2, Gravity = 4 };

    // Reactions run in ascending priority.
    virtual int GetPriority() const = 0;
    virtual Kovrel::Routine React() = 0;
    virtual Type GetReactionType() const = 0;

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // A reaction has no body.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

constexpr Reaction::Type operator|(Reaction::Type a, Reaction::Type b) {
    return static_cast<Reaction::Type>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool SharesFlag(Reaction::Type a, Reaction::Type b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }

class Reactor {
public:
    enum class Result { CompleteToGravity = 0, GravityToRepeate = 1, CompleteToContinue = 2 };

    // Takes a first routine from the provider (the reaction's React) at once; a missing provider
    // is a null-reference error.
    Reactor(std::function<Kovrel::Routine()> provider, std::shared_ptr<Reaction> reaction);

    const std::shared_ptr<Reaction>& reaction() const { return reactionRef; }
    Kovrel::Routine& logic() { return current; }
    // A fresh routine from the provider.
    void Reset() { current = provider(); }

    // Runs the reactor's current routine to its end, a step per frame with its waits (so a
    // chain without waits ends within the step), and leaves in `result` the last Result that
    // the routine's own body yielded, CompleteToContinue when it yields none. Values of other
    // kinds, and those of routines it nests, do not count. The reaction task judges by it.
    static Kovrel::Routine Run(std::shared_ptr<Reactor> reactor, std::shared_ptr<Result> result);

private:
    std::shared_ptr<Reaction> reactionRef;
    std::function<Kovrel::Routine()> provider;
    Kovrel::Routine current;
};

} // namespace KMatchThree::Core
