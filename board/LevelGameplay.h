#pragma once

#include "board/LevelContent.h"
#include "board/LevelGameplayTask.h"
#include "board/SlotContent.h"
#include "platform/LocalizedString.h"
#include "platform/RoutineScheduler.h"
#include "utility/Event.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Platform {
class TouchTracker;
}

namespace Kovrel::Utilities {
class TypeInfo;
}

// The gameplay of a level: the content that runs it from its first fall to its end. It owns the
// level's state flags, the turn and match counters, the internal task queue that its task
// processor works through (the turn loop), the external task queue through which outside code acts
// between moves, the checks that end the level, the failure text, the shuffle of the chips and
// the hint and shuffle locks. The rule sets (swap, chain, tap) derive from it and supply the
// matching pass, the move search, the hints and the input handling; a gameplay without a rule set
// finds no match and no move.
//
// The field adds the gameplay first, which creates the slot map and colours the board; the field's
// start starts the processor on the field's scheduler. Goals, limitations and failure texts are
// found through the interfaces of board/GameplayInterfaces.h.
namespace KMatchThree::Core {

class ColorBake;
class ItemColorPalette;
class Score;
class Slots;
class Chip;

enum class FailReason { Shuffle = 0, Context = 1 };

class LevelGameplay : public LevelContent, public Platform::ILocalized {
public:
    enum class State { Default = 0, Playing = 1, WaitTurn = 2, LevelComplete = 4, LevelFailed = 8, GoalsComplete = 16 };
    using Task = LevelGameplayTask;
    using InternalTask = LevelGameplayInternalTask;

    // The registered name of the turn loop's first task, which the processor queues by name.
    inline static const char* const FirstTaskName = "KMatchThree.Core.GravityTask";
    // The label templates that show the failure text.
    inline static const char* const FailReasonLabel = "LevelFailed.Reason";
    // After 100 layouts without a move and without a ready match, a shuffle gives up.
    static constexpr int ShuffleAttempts = 100;

    // Stored.
    std::string scoreEffect;
    std::string slotRenderer;
    std::string slotHighlighter;
    Block::BlockingType nullSlotBlockingType = Block::BlockingType::Obstacle;
    Platform::LocalizedString shuffleText;
    Platform::LocalizedString shuffleFailReason;
    // Game seconds the player may idle before a hint; 0 or less: no hints.
    float hintDelay = 10;

    // Counter of match cycles; a content whose birth date is not below it was born in this cycle.
    int matchDate = 0;
    std::shared_ptr<ItemColorPalette> colorPalette;
    std::shared_ptr<Slots> slots;
    std::shared_ptr<Score> score;
    int turns = 0;
    State state = State::Default;

    // The internal queue (its head runs next), the tasks that have started (kept for reuse), the
    // task running now, and the external queue (oldest first).
    std::deque<std::shared_ptr<InternalTask>> internalTasks;
    std::vector<std::shared_ptr<InternalTask>> completeTasks;
    std::shared_ptr<InternalTask> currentTask;
    std::deque<std::shared_ptr<ExternalTask>> externalTasks;
    Platform::RoutineHandle taskProcessor;

    // While either holds any object, no hint is shown, respectively every shuffle is refused.
    std::vector<const void*> hintLockers;
    std::vector<const void*> shuffleLockers;
    // Raised after each turn that OnNextTurn counts.
    Kovrel::Event<> onNextTurn;

    // Queries.
    bool HasState(State flag) const { return (static_cast<int>(state) & static_cast<int>(flag)) != 0; }
    // True while the state has the flag Playing; contents read it when they are enabled.
    bool IsPlaying() const { return HasState(State::Playing); }
    bool IsWaitingForPlayerTurn() const { return HasState(State::WaitTurn); }
    bool IsLevelComplete() const { return HasState(State::LevelComplete); }
    bool IsLevelFailed() const { return HasState(State::LevelFailed); }
    int Turns() const { return turns; }
    const std::shared_ptr<InternalTask>& GetCurrentTask() const { return currentTask; }
    // The head of the internal queue, or none.
    std::shared_ptr<InternalTask> GetNextTask() const;
    // Sets the flag, or clears it; the other flags stay.
    void SetState(State flag, bool on);

    // Turns: NextTurn only counts. OnNextTurn is the turn that rule sets, slot boosters and the
    // completion bonus report: counted, onMoveSuccess, every limitation's OnBonusCreated, then
    // onNextTurn.
    void NextTurn() { ++turns; }
    void OnNextTurn();

    // Internal tasks, by kind: EmitTask hands out the first started task of exactly that kind
    // (taken out of the reuse list, unchanged) or makes, binds and creates a new one; NewTask
    // queues it last, NextTask first.
    template <class T> std::shared_ptr<T> EmitTask();
    template <class T> std::shared_ptr<T> NewTask() { return Queue(EmitTask<T>(), false); }
    template <class T> std::shared_ptr<T> NextTask() { return Queue(EmitTask<T>(), true); }
    // The same by the kind's registered name or description; none (logged) for a kind the type
    // catalogue cannot make as an internal task.
    std::shared_ptr<InternalTask> EmitTask(const Kovrel::Utilities::TypeInfo& kind);
    std::shared_ptr<InternalTask> NextTask(const std::string& kindName);
    // Ends in the first step in which the current task is a T that the filter (when given)
    // accepts; checked at once, then once per frame. While it waits it counts as pending, and the
    // matching task holds a pass open for a pending waiter that would accept it.
    template <class T> Kovrel::Routine WaitForTask(std::function<bool(const std::shared_ptr<T>&)> filter = nullptr);
    // Whether a pending WaitForTask would accept the task.
    bool HasPendingWaiterFor(const std::shared_ptr<Task>& task) const;

    // External tasks: a new one, bound and created, queued last. DoExternalTasks is none when
    // nothing is queued, else the routine that runs them one at a time, a frame apart, until an
    // internal task is queued (the rest wait for the next wait).
    std::shared_ptr<ExternalTask> NewExternalTask();
    Kovrel::Routine DoExternalTasks();

    // Starts the task processor on the field's scheduler, once.
    virtual void Start();

    // End checks of the wait task.
    // True once every goal of the field's context is complete (at least one goal); without
    // goals, once no move is allowed. A true answer sets GoalsComplete, and stays.
    bool AreGoalsComplete();
    // False once the goals are complete; else whether any goal has failed.
    bool IsGoalFailed();
    // Whether every limitation of the puzzle space's context allows a move (true without any).
    bool AllowToMove() const;
    // Sets the failure text (the first non-empty reason of the context's fail reasons, or the
    // shuffle's text) and shows it in every label template "LevelFailed.Reason".
    void SetFailReason(FailReason reason);
    const std::string& FailReasonText() const { return failReasonText; }

    // Shuffles the shuffleable chips of Known colour that are the current content of their slots
    // (or the given chips) among their slots until the field offers a move and holds no ready
    // match: up to 100 layouts, each drawn from the last with the keyed order "Shuffle_{i}" of the
    // gameplay's generator. True when one was found; false (every chip back where it was) when
    // none was, when a shuffle locker is present or when there are no chips. With `immediate` the
    // chips stand in their new slots at once; otherwise they travel there with the next fall.
    bool Shuffle(bool immediate);
    bool Shuffle(const std::vector<std::shared_ptr<Chip>>& chips, bool immediate);

    // What a rule set supplies.
    // A new initial colour bake, run once when the gameplay joins the field; none keeps the colours
    // of the design unbaked.
    virtual std::unique_ptr<ColorBake> GetColorBake() const;
    virtual void SetupControl(Platform::TouchTracker& touches);
    virtual void ClearControl(Platform::TouchTracker& touches);
    // One matching pass over the field.
    virtual Kovrel::Routine Matching();
    virtual void OnDebugPipeline() {}
    virtual void ShowHint() {}
    virtual void HideHint() {}
    // Whether the player has a move that makes a match.
    virtual bool IsThereAnyPotentialTurns() { return false; }
    // Whether the field already holds a match.
    virtual bool IsThereAnySolutions() { return false; }

    // The touch control the rule set listens to (the puzzle space's); none outside a space.
    std::shared_ptr<Platform::TouchTracker> control() const { return controlRef.lock(); }
    // Unsubscribes the rule set from the control it holds and forgets it.
    void ClearControl();
    // Attaches the rule set to its space's touch control again, as joining the space did (a slot
    // booster hands the control back); nothing for a gameplay that is dead or out of its space.
    void RestoreControl();

    // The keys of shuffleText and shuffleFailReason, those that are localized.
    std::vector<std::string> GetLocalizationKeys() const override;
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // Joins the field: the level content steps; its own generator keyed "Gameplay" from the
    // field's; the rule set's colour bake over the level record of the field context; the slot
    // map made from slotRenderer, registered with the field and set as the context's Slots; the
    // palette of the context; the level's score from the puzzle space; the debug entries while
    // the debug panel is on; the touch control of the space.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Lets go of the touch control, then the level content steps.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    // After the level content keys: "hintDelay", "nullSlotBlockingType", "slotRenderer",
    // "scoreEffect", "slotHighlighter", "shuffleText", "shuffleFailReason". A missing key keeps its
    // default.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    struct TaskWaiter {
        std::function<bool(const std::shared_ptr<Task>&)> accepts;
    };

    std::shared_ptr<InternalTask> EmitTask(std::type_index kind,
                                           const std::function<std::shared_ptr<InternalTask>()>& make);
    std::shared_ptr<InternalTask> Queue(std::shared_ptr<InternalTask> task, bool first);
    template <class T> std::shared_ptr<T> Queue(std::shared_ptr<T> task, bool first) {
        Queue(std::static_pointer_cast<InternalTask>(task), first);
        return task;
    }
    Kovrel::Routine WaitForTaskAccepting(std::function<bool(const std::shared_ptr<Task>&)> accepts);
    static Kovrel::Routine WaitForTaskOf(std::shared_ptr<LevelGameplay> self,
                                         std::function<bool(const std::shared_ptr<Task>&)> accepts);
    static Kovrel::Routine TaskProcessor(std::shared_ptr<LevelGameplay> self);
    static Kovrel::Routine ExternalTaskProcessor(std::shared_ptr<LevelGameplay> self);
    // Feeds the debug panel's "Gameplay" group every frame while the gameplay is alive.
    static Kovrel::Routine DebugRoutine(std::shared_ptr<LevelGameplay> self);
    void Bind(Task& task);
    void SetupControlOf(Platform::PlaySpace& space);

    std::string failReasonText;
    std::weak_ptr<Platform::TouchTracker> controlRef;
    std::vector<const TaskWaiter*> pendingTaskWaiters;
};

constexpr LevelGameplay::State operator|(LevelGameplay::State a, LevelGameplay::State b) {
    return static_cast<LevelGameplay::State>(static_cast<int>(a) | static_cast<int>(b));
}

template <class T> std::shared_ptr<T> LevelGameplay::EmitTask() {
    static_assert(std::is_base_of_v<InternalTask, T>, "the internal queue holds internal tasks");
    return std::static_pointer_cast<T>(EmitTask(std::type_index(typeid(T)), [] { return std::make_shared<T>(); }));
}

template <class T> Kovrel::Routine LevelGameplay::WaitForTask(std::function<bool(const std::shared_ptr<T>&)> filter) {
    return WaitForTaskAccepting([filter = std::move(filter)](const std::shared_ptr<Task>& task) {
        auto typed = std::dynamic_pointer_cast<T>(task);
        return typed && (!filter || filter(typed));
    });
}

} // namespace KMatchThree::Core
