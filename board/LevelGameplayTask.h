#pragma once

#include "utility/Object.h"
#include "utility/Routine.h"

#include <memory>
#include <string>

namespace Platform {
class SpaceContext;
}

namespace KMatchThree {
class Field;
class LevelEvents;
} // namespace KMatchThree

// The tasks of a level's gameplay. Internal tasks are the steps of the turn loop (gravity,
// matching, reactions, the wait for the move, completion, failure): the gameplay's task processor
// runs them one at a time and reuses each object by kind. External tasks are the tokens through
// which outside code (script nodes, the bombs booster) changes a running field between moves:
// the wait task runs them one at a time, in the order they were asked for, while the turn loop
// stands still. Tasks hold their gameplay and field weakly; the gameplay owns its queues.
namespace KMatchThree::Core {

class LevelGameplay;

class LevelGameplayTask : public virtual Kovrel::Object, public std::enable_shared_from_this<LevelGameplayTask> {
public:
    std::shared_ptr<LevelEvents> events;

    std::shared_ptr<LevelGameplay> gameplay() const { return gameplayRef.lock(); }
    std::shared_ptr<Field> field() const { return fieldRef.lock(); }
    // Set by whoever makes the task, before OnCreate.
    void SetGameplay(const std::shared_ptr<LevelGameplay>& value) { gameplayRef = value; }
    void SetField(const std::shared_ptr<Field>& value) { fieldRef = value; }
    // The gameplay's context (the field's), where the task finds what it works on.
    std::shared_ptr<Platform::SpaceContext> Context() const;

    // The task kind's name as the type catalogue knows it ("GravityTask").
    virtual std::string ToString() const;
    // Runs once per task object, right after it was made and bound: takes the level events.
    virtual void OnCreate();
    // The task's routine; a new one for every run.
    virtual Kovrel::Routine Logic() = 0;

private:
    std::weak_ptr<LevelGameplay> gameplayRef;
    std::weak_ptr<Field> fieldRef;
};

// The kind the internal queue holds; reused by kind.
class LevelGameplayInternalTask : public LevelGameplayTask {};

class ExternalTask final : public LevelGameplayTask {
public:
    enum class State { None = 0, Started = 1, Complete = 2 };

    // Disposes the task when it goes out of scope, so that an owner stopped half-way (its routine
    // destroyed) still lets the turn loop go on. Move-only.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(std::shared_ptr<ExternalTask> task) : task(std::move(task)) {}
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }

        const std::shared_ptr<ExternalTask>& Task() const { return task; }
        // Disposes the task now; a second release does nothing.
        void Release();

    private:
        std::shared_ptr<ExternalTask> task;
    };

    State state = State::None;

    // Run by the wait task: Started, then a frame at a time until the owner disposes it, back to
    // None. A task disposed before its turn came ends at once and is never Started.
    Kovrel::Routine Logic() override;
    // For the owner: ends in the first step in which the task has Started.
    Kovrel::Routine WaitAccess();
    // The owner is done with the field.
    void Dispose() { state = State::Complete; }

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<ExternalTask> self);
    static Kovrel::Routine WaitAccessOf(std::shared_ptr<ExternalTask> self);
};

} // namespace KMatchThree::Core
