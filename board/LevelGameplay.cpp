/*
 * Drives a level as a chain of internal tasks: one endless routine on the field's scheduler takes
 * the front task, runs its logic to the end and goes on with whatever has been queued meanwhile.
 * Tasks are emitted by kind and reused between turns, while external tasks have their own queue,
 * which runs on request and gives way to internal ones. Joining a space must come before starting,
 * since that step creates the slots, the keyed random source and the touch control, and the loop
 * needs a field to run on. Goal and move checks, shuffling and fail texts are helpers that work on
 * the same state, slots and space context.
 */
#include "board/LevelGameplay.h"

#include "board/Chip.h"
#include "board/ColorBake.h"
#include "board/Field.h"
#include "board/GameplayInterfaces.h"
#include "board/ItemColorPalette.h"
#include "board/LevelContentAnimator.h"
#include "board/LevelEvents.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/DebugOverlay.h"
#include "platform/LabelTemplate.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"
#include "platform/TaggedBehaviour.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"
#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"
#include "utility/TypeCatalog.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Routine;

// State and turns.

std::shared_ptr<LevelGameplay::InternalTask> LevelGameplay::GetNextTask() const {
    return internalTasks.empty() ? nullptr : internalTasks.front();
}

// Sets or clears the given flag and keeps the others, so states such as Playing and GoalsComplete
// can hold together.
void LevelGameplay::SetState(State flag, bool on) {
    int flags = static_cast<int>(state);
    flags = on ? flags | static_cast<int>(flag) : flags & ~static_cast<int>(flag);
    state = static_cast<State>(flags);
}

// The counter goes up first, so every listener sees the new turn number. Level listeners hear of
// the turn before the space's limitations, and the listeners of onNextTurn come last, when the
// limitations have already been told.
void LevelGameplay::OnNextTurn() {
    ++turns;
    if (events)
        events->onMoveSuccess.Raise();
    if (auto placed = Space())
        for (auto& limitation : placed->Context()->GetMembers<ILevelLimitation>())
            limitation->OnBonusCreated();
    onNextTurn.Raise();
}

// Internal tasks.

void LevelGameplay::Bind(Task& task) {
    // A task gets its gameplay and field before OnCreate runs, so OnCreate may use both.
    task.SetGameplay(SharedAs<LevelGameplay>());
    task.SetField(field());
}

std::shared_ptr<LevelGameplay::InternalTask>
LevelGameplay::EmitTask(std::type_index kind, const std::function<std::shared_ptr<InternalTask>()>& make) {
    // The match is on the exact dynamic type: a task of a derived class is not reused for a
    // request for its base.
    auto found = std::find_if(completeTasks.begin(), completeTasks.end(),
                              [&](const std::shared_ptr<InternalTask>& task) { return std::type_index(typeid(*task)) == kind; });
    if (found != completeTasks.end()) {
        auto reused = *found;
        // Taken out of the list so that a second request cannot get the same object while this one
        // waits in the queue; the turn loop lists it again when it starts. A reused task is not
        // bound or created again, so it keeps the fields of its last run.
        completeTasks.erase(found);
        return reused;
    }
    auto made = make();
    if (!made)
        return nullptr;
    Bind(*made);
    made->OnCreate();
    return made;
}

std::shared_ptr<LevelGameplay::InternalTask> LevelGameplay::EmitTask(const Kovrel::Utilities::TypeInfo& kind) {
    // A kind whose instance is not an internal task gives null here, and nothing is emitted.
    return EmitTask(kind.Id(), [&kind]() -> std::shared_ptr<InternalTask> {
        return std::dynamic_pointer_cast<InternalTask>(kind.CreateInstance());
    });
}

// Puts the task at the front, ahead of everything queued: after NextTask(A) and then NextTask(B),
// B runs first. For a name that gives no task it logs an error, queues nothing and returns null.
std::shared_ptr<LevelGameplay::InternalTask> LevelGameplay::NextTask(const std::string& kindName) {
    const auto* kind = Kovrel::Utilities::TypeCatalog::Application().FindByFullName(kindName);
    auto task = kind ? EmitTask(*kind) : nullptr;
    if (!task)
        Kovrel::KDebug::Log::Error("The gameplay cannot make the task " + kindName);
    return Queue(std::move(task), true);
}

std::shared_ptr<LevelGameplay::InternalTask> LevelGameplay::Queue(std::shared_ptr<InternalTask> task, bool first) {
    if (!task)
        return nullptr;
    if (first)
        internalTasks.push_front(task);
    else
        internalTasks.push_back(task);
    return task;
}

Routine LevelGameplay::WaitForTaskAccepting(std::function<bool(const std::shared_ptr<Task>&)> accepts) {
    return WaitForTaskOf(SharedAs<LevelGameplay>(), std::move(accepts));
}

Routine LevelGameplay::WaitForTaskOf(std::shared_ptr<LevelGameplay> self,
                                     std::function<bool(const std::shared_ptr<Task>&)> accepts) {
    // Tested before listing, so a wait for the task that is already current ends in its first
    // step. The test may be given null, because the current task is cleared while the queue is
    // empty.
    if (accepts(self->currentTask))
        co_return;
    // Listed while the routine waits, however it ends (stopped with its scheduler included).
    struct Pending {
        LevelGameplay& owner;
        TaskWaiter waiter;
        Pending(LevelGameplay& owner, std::function<bool(const std::shared_ptr<Task>&)> accepts)
            : owner(owner), waiter{std::move(accepts)} {
            // The list keeps the address of this waiter, which is why Pending cannot be copied and
            // must stay in the routine's frame until its destructor takes the address out.
            owner.pendingTaskWaiters.push_back(&waiter);
        }
        ~Pending() { std::erase(owner.pendingTaskWaiters, &waiter); }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
    } pending(*self, std::move(accepts));
    // Polled once a frame against whichever task is current at that moment.
    while (!pending.waiter.accepts(self->currentTask))
        co_yield Kovrel::NextFrame{};
}

// Asks the waiting routines about a task that need not be current, so a caller can learn
// beforehand whether someone waits for it.
bool LevelGameplay::HasPendingWaiterFor(const std::shared_ptr<Task>& task) const {
    return std::any_of(pendingTaskWaiters.begin(), pendingTaskWaiters.end(),
                       [&](const TaskWaiter* waiter) { return waiter->accepts(task); });
}

// External tasks.

std::shared_ptr<ExternalTask> LevelGameplay::NewExternalTask() {
    // External tasks are made anew each time and not reused. Queueing one does not run it; that
    // happens when DoExternalTasks is next run.
    auto task = std::make_shared<ExternalTask>();
    Bind(*task);
    task->OnCreate();
    externalTasks.push_back(task);
    return task;
}

Routine LevelGameplay::DoExternalTasks() {
    if (externalTasks.empty())
        return Routine();
    return ExternalTaskProcessor(SharedAs<LevelGameplay>());
}

Routine LevelGameplay::ExternalTaskProcessor(std::shared_ptr<LevelGameplay> self) {
    // Once a task has queued an internal task, the turn loop goes on first: the tasks still
    // queued (or asked for again meanwhile) wait for the next wait.
    while (!self->externalTasks.empty() && !self->GetNextTask()) {
        auto task = self->externalTasks.front();
        // Removed before its logic runs, so tasks added by that logic line up behind the remaining
        // ones.
        self->externalTasks.pop_front();
        auto logic = task->Logic();
        co_yield std::move(logic);
        // The loop condition is tested after this frame, so an internal task queued during it also
        // ends the processing.
        co_yield Kovrel::NextFrame{};
    }
}

// The turn loop.

void LevelGameplay::Start() {
    // A second call must not start another loop, as two loops would take tasks from the same
    // queue.
    if (taskProcessor)
        return;
    auto owner = field();
    if (!owner)
        return;
    taskProcessor = owner->Scheduler().Start(TaskProcessor(SharedAs<LevelGameplay>()));
}

Routine LevelGameplay::TaskProcessor(std::shared_ptr<LevelGameplay> self) {
    if (self->events)
        self->events->onLevelStart.Raise();
    // Cleared after the start event, so internal tasks queued by its listeners are dropped and the
    // level begins with the first task.
    self->internalTasks.clear();
    self->SetState(State::Playing, true);
    self->NextTask(FirstTaskName);
    for (;;) {
        // An empty queue does not end the loop: it idles frame by frame until a task is queued.
        // The loop has no exit of its own and ends when its routine is stopped.
        if (self->internalTasks.empty()) {
            self->currentTask = nullptr;
            co_yield Kovrel::NextFrame{};
            continue;
        }
        auto task = self->internalTasks.front();
        self->internalTasks.pop_front();
        // Set before the start event, so listeners that look at the current task find the one
        // being announced.
        self->currentTask = task;
        // Reusable as soon as it has started, even while it runs.
        self->completeTasks.push_back(task);
        if (self->events)
            self->events->onStartTask.Raise(task);
        auto logic = task->Logic();
        co_yield std::move(logic);
    }
}

// End checks.

bool LevelGameplay::AreGoalsComplete() {
    // Completion is latched: once reached, it stays even if a goal would later report otherwise.
    if (HasState(State::GoalsComplete))
        return true;
    auto context = Context();
    auto goals = context ? context->GetMembers<ILevelGoal>() : std::vector<std::shared_ptr<ILevelGoal>>();
    bool complete;
    // Without goals the level is complete when no more moves are allowed. Testing an empty list
    // with all_of would give true and complete such a level at once.
    if (goals.empty()) {
        complete = !AllowToMove();
    } else {
        complete = std::all_of(goals.begin(), goals.end(),
                               [](const std::shared_ptr<ILevelGoal>& goal) { return goal->IsComplete(); });
    }
    if (complete)
        SetState(State::GoalsComplete, true);
    return complete;
}

// Completed goals outrank a failure. Otherwise one failed goal is enough, and the result is not
// remembered, so each call asks the goals again.
bool LevelGameplay::IsGoalFailed() {
    if (HasState(State::GoalsComplete))
        return false;
    auto context = Context();
    if (!context)
        return false;
    auto goals = context->GetMembers<ILevelGoal>();
    return std::any_of(goals.begin(), goals.end(), [](const std::shared_ptr<ILevelGoal>& goal) { return goal->IsFailed(); });
}

bool LevelGameplay::AllowToMove() const {
    auto placed = Space();
    if (!placed)
        return true;
    auto limitations = placed->Context()->GetMembers<ILevelLimitation>();
    // One limitation that refuses is enough to forbid the move; with no limitations the answer is
    // true.
    return std::all_of(limitations.begin(), limitations.end(),
                       [](const std::shared_ptr<ILevelLimitation>& limitation) { return limitation->AllowToMove(); });
}

// For the Context reason the first source with a non-empty text wins; any other reason uses the
// shuffle text. The old text is cleared first, so when no source has one the labels are emptied.
void LevelGameplay::SetFailReason(FailReason reason) {
    failReasonText.clear();
    if (reason == FailReason::Context) {
        if (auto context = Context())
            for (auto& source : context->GetMembers<IFailReason>()) {
                auto text = source->GetFailReason();
                if (!text.empty()) {
                    failReasonText = std::move(text);
                    break;
                }
            }
    } else {
        failReasonText = shuffleFailReason.GetText();
    }
    for (auto& label : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>(FailReasonLabel))
        label->SetValue("value", failReasonText);
}

// Shuffle.

bool LevelGameplay::Shuffle(bool immediate) {
    // Collects only chips that are the current content of their slot, can be shuffled and have a
    // known colour; all others keep their places.
    std::vector<std::shared_ptr<Chip>> chips;
    if (slots)
        for (auto& [coordinate, slot] : slots->all) {
            auto chip = std::dynamic_pointer_cast<Chip>(slot->GetCurrentContent());
            if (chip && dynamic_cast<IShuffled*>(chip.get()) && chip->colorInfo().type == ItemColor::Known)
                chips.push_back(std::move(chip));
        }
    return Shuffle(chips, immediate);
}

// Deals the chips over their own slots until the board has no ready match but does have a possible
// turn. False means that shuffling is locked, no chip could take part or all attempts failed; in
// each case the chips are where they were.
bool LevelGameplay::Shuffle(const std::vector<std::shared_ptr<Chip>>& given, bool immediate) {
    if (!shuffleLockers.empty())
        return false;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Slot>> places;
    for (auto& chip : given) {
        // A repeated chip would bring its slot in twice and be dealt to two places.
        if (!chip || std::find(chips.begin(), chips.end(), chip) != chips.end())
            continue;
        auto slot = chip->slotModule ? chip->slotModule->Slot() : nullptr;
        // A chip outside the board has no place to trade.
        if (!slot)
            continue;
        // Both lists grow together, so chips[i] started in places[i]; putting the board back
        // relies on this.
        chips.push_back(chip);
        places.push_back(std::move(slot));
    }
    if (chips.empty())
        return false;

    // Only this copy is reordered; chips keeps the starting order.
    auto order = chips;
    for (int attempt = 0; attempt < ShuffleAttempts; ++attempt) {
        // All chips are detached before the first is placed, so no slot receives a chip while it
        // still holds its old one.
        for (auto& chip : order)
            chip->BreakParent();
        std::vector<std::shared_ptr<Chip>> shuffled;
        shuffled.reserve(order.size());
        // Each attempt draws under its own key, "Shuffle_0", then "Shuffle_1", so a repeated
        // attempt does not repeat the draw. It reorders the result of the attempt before.
        for (auto& chip : Kovrel::Extensions::ExtensionsIEnumerator::Shuffle(
                 order, RandomPointer(), "Shuffle_" + std::to_string(attempt)))
            shuffled.push_back(chip);
        order = std::move(shuffled);
        // With chips A, B, C and the order C, A, B, the slot of A gets C, the slot of B gets A and
        // the slot of C gets B.
        for (std::size_t j = 0; j < order.size(); ++j)
            places[j]->AddContent(order[j]);
        if (IsThereAnySolutions() || !IsThereAnyPotentialTurns())
            continue;
        // Puts each chip at the origin of its new slot at once; otherwise its position is left
        // alone here.
        if (immediate)
            for (auto& chip : order)
                chip->SetLocalPosition(Platform::Vector2());
        if (lcAnimator)
            lcAnimator->PlaySound("Shuffle");
        return true;
    }
    // No attempt gave a playable board, so each chip goes back to the slot it came from.
    for (auto& chip : order)
        chip->BreakParent();
    for (std::size_t j = 0; j < chips.size(); ++j)
        places[j]->AddContent(chips[j]);
    return false;
}

// What a rule set supplies.

std::unique_ptr<ColorBake> LevelGameplay::GetColorBake() const { return nullptr; }

void LevelGameplay::SetupControl(Platform::TouchTracker&) {}

void LevelGameplay::ClearControl(Platform::TouchTracker&) {}

// Ends in its first step, so a rule set without matching costs its callers no wait.
Routine LevelGameplay::Matching() { co_return; }

void LevelGameplay::ClearControl() {
    // The reference is emptied before the hook runs, so control is given back once however often
    // this is called. If the space is already gone, there is nothing to release.
    if (auto held = std::exchange(controlRef, {}).lock())
        ClearControl(*held);
}

void LevelGameplay::RestoreControl() {
    if (auto placed = Space(); placed && IsAlive())
        SetupControlOf(*placed);
}

void LevelGameplay::SetupControlOf(Platform::PlaySpace& space) {
    // The earlier control is released first, so that setting up again does not leave two.
    ClearControl();
    auto owner = space.weak_from_this().lock();
    if (!owner)
        return;
    // The space's touches, held weakly through the space that owns them.
    std::shared_ptr<Platform::TouchTracker> touches(owner, &space.Touches());
    controlRef = touches;
    SetupControl(*touches);
}

// Content.

std::vector<std::string> LevelGameplay::GetLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const auto* text : {&shuffleText, &shuffleFailReason})
        for (auto& key : text->GetLocalizationKeys())
            keys.push_back(key);
    return keys;
}

const Kovrel::Utilities::TypeInfo& LevelGameplay::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelGameplay>();
}

void LevelGameplay::OnAddToSpace(Platform::PlaySpace& space) {
    LevelContent::OnAddToSpace(space);
    auto owner = field();
    auto context = Context();
    // Without a field or context nothing below is set up: no slots, no score and no control.
    if (!owner || !context)
        return;
    // Keyed, so the shuffles' draws depend on the level's seed alone.
    SetRandom(owner->Random().NewRandom("Gameplay"));
    // The bake works on the slot descriptions of the field's level record, before any content
    // exists, so the contents the build makes come out coloured.
    if (auto bake = GetColorBake())
        bake->Bake(*context);
    slots = std::make_shared<Slots>();
    slots->SetBodyName(slotRenderer);
    owner->AddContent(slots);
    // Published in the context so that other contents can find the slots there.
    context->SetArgument<Slots>(slots);
    colorPalette = context->GetMember<ItemColorPalette>();
    // The level's score lives in the puzzle space.
    if (auto levelScore = space.Context()->GetMember<Score>())
        score = levelScore;
    // Checked only on joining, so an overlay switched on later shows no entries for this gameplay.
    if (Platform::DebugOverlay::IsActive())
        owner->Scheduler().Start(DebugRoutine(SharedAs<LevelGameplay>()));
    // Last, so touches are connected when the slots, palette and score are in place.
    SetupControlOf(space);
}

Routine LevelGameplay::DebugRoutine(std::shared_ptr<LevelGameplay> self) {
    const std::string group = "Gameplay";
    auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    while (self->IsAlive()) {
        Platform::DebugOverlay::SetEntry(group, "Current Task", self->currentTask ? self->currentTask->ToString() : "");
        std::string queued;
        for (auto& task : self->internalTasks)
            queued += (queued.empty() ? "" : "\n") + task->ToString();
        Platform::DebugOverlay::SetEntry(group, "Internal Tasks", queued);
        Platform::DebugOverlay::SetEntry(group, "External Tasks", std::to_string(self->externalTasks.size()));
        // Shows the value and the three stars, for example "1200 (True, False, False)" when only
        // the first is reached.
        if (self->score)
            Platform::DebugOverlay::SetEntry(group, "Score",
                                             std::to_string(self->score->Value()) + " (" +
                                                 flag(self->score->StarIsReached(1)) + ", " +
                                                 flag(self->score->StarIsReached(2)) + ", " +
                                                 flag(self->score->StarIsReached(3)) + ")");
        self->OnDebugPipeline();
        co_yield Kovrel::NextFrame{};
    }
}

void LevelGameplay::OnRemoveFromSpace(Platform::PlaySpace& space) {
    // Control goes first, while the gameplay is still in the space.
    ClearControl();
    LevelContent::OnRemoveFromSpace(space);
}

// Stores settings only; turns, state and task queues are not written here. Each name must match
// the one Deserialize reads.
void LevelGameplay::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    writer.Write("hintDelay", hintDelay);
    writer.Write("nullSlotBlockingType", nullSlotBlockingType);
    writer.Write("slotRenderer", slotRenderer);
    writer.Write("scoreEffect", scoreEffect);
    writer.Write("slotHighlighter", slotHighlighter);
    writer.Write("shuffleText", shuffleText);
    writer.Write("shuffleFailReason", shuffleFailReason);
}

void LevelGameplay::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    reader.Read("hintDelay", hintDelay);
    reader.Read("nullSlotBlockingType", nullSlotBlockingType);
    reader.Read("slotRenderer", slotRenderer);
    reader.Read("scoreEffect", scoreEffect);
    reader.Read("slotHighlighter", slotHighlighter);
    reader.Read("shuffleText", shuffleText);
    reader.Read("shuffleFailReason", shuffleFailReason);
}

} // namespace KMatchThree::Core
