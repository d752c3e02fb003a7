/*
 * Ends a level: it waits for the completion condition, plays an optional bonus and then shows the
 * results. One Run object, shared by these steps, carries the field, the gameplay and the cloned
 * bonus. During the bonus a button can start the fast-forward, which hides the field, speeds up
 * the clock and, at the next task start, swaps the simulation and raises a flag that the bonus
 * loop reads. The results step slides the field out and kills it before it stores the best score,
 * fills the labels, awards the stars and gives the coins.
 */
#include "level/LevelCompleteNode.h"

#include "board/Field.h"
#include "board/GameplayInterfaces.h"
#include "board/LevelContent.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "board/PuzzleSimulation.h"
#include "board/Score.h"
#include "level/FieldHiding.h"
#include "level/ICompleteBonus.h"
#include "level/ILevelCompleteStar.h"
#include "level/LevelRunServices.h"
#include "level/PuzzleSpace.h"
#include "level/WaitTask.h"
#include "platform/ActionButton.h"
#include "platform/ClipPlayer.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelTemplate.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/DelayedAccess.h"
#include "utility/IClock.h"

#include <map>
#include <vector>

namespace KMatchThree::Core {

// The state of one run.
struct LevelCompleteNode::Run {
    // Weak, so that a completion in progress does not keep a killed field alive; each step locks
    // it again after waiting.
    std::weak_ptr<Field> field;
    std::shared_ptr<LevelGameplay> gameplay;
    std::shared_ptr<LevelContent> bonusContent;
    // Points into the object owned by bonusContent and is valid only as long as that is held.
    ICompleteBonus* bonus = nullptr;
    // Raised by the handler that FastForward installs, and read by the loop in Bonus to choose
    // between one pass a frame and many.
    bool fastForward = false;
};

namespace {

std::shared_ptr<Platform::ActionButton> FindButton() {
    return Platform::TaggedBehaviour::FindFirst<Platform::ActionButton>(LevelCompleteNode::FastForwardButton);
}

void SetLabels(const std::string& tag, const std::string& value) {
    for (auto& label : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>(tag))
        label->SetValue("value", value);
}

bool PageTransitionRuns() {
    return Platform::PageSwitcher::Current().IsAnimating();
}

} // namespace

// Gives the first bonus with this ID, or null, in which case Completion goes straight to the
// results.
std::shared_ptr<ICompleteBonus> LevelCompleteNode::FindBonus(const std::string& id) {
    for (auto& item : LevelContent::storage().GetItems<LevelContent>())
        if (auto bonus = std::dynamic_pointer_cast<ICompleteBonus>(item); bonus && item->GetID() == id)
            return bonus;
    return nullptr;
}

// Preselects the first bonus that the storage marks as the default element; without one the ID
// stays cleared.
void LevelCompleteNode::OnCreate() {
    bonusID.clear();
    for (auto& item : LevelContent::storage().GetItems<LevelContent>())
        if (std::dynamic_pointer_cast<ICompleteBonus>(item) &&
            HasMark(item->GetStorageMarks(), Platform::StorageMarks::DefaultElement)) {
            bonusID = item->GetID().value_or("");
            return;
        }
}

void LevelCompleteNode::OnLauch() {
    if (auto button = FindButton())
        if (auto object = button->Owner())
            object->SetActive(false);
}

// Serves for both showing and hiding: a callable action shows the button, an empty one hides it.
void LevelCompleteNode::SetFastForwardButton(std::function<void()> action) {
    auto button = FindButton();
    if (!button)
        return;
    // Must be read before the move below, after which the action's content can no longer be relied
    // on.
    bool show = static_cast<bool>(action);
    button->SetAction(std::move(action));
    auto object = button->Owner();
    if (!object)
        return;
    auto player = object->GetComponent<Platform::ClipPlayer>();
    // Without a clip player the button is switched on or off directly, with no animation.
    if (!player) {
        object->SetActive(show);
        return;
    }
    // The action has already been replaced by now; only the clip is skipped when the button is in
    // the wanted state.
    if (show == object->ActiveSelf())
        return;
    if (show) {
        object->SetActive(true);
        player->Play("Show");
    } else {
        // This is a plain function and cannot wait, so the hide clip runs on the global scheduler
        // and the object is switched off when the clip is done.
        Platform::GlobalScheduler::Update().Start(HideButton(object));
    }
}

Kovrel::Routine LevelCompleteNode::HideButton(std::shared_ptr<Platform::SceneObject> button) {
    if (auto player = button->GetComponent<Platform::ClipPlayer>()) {
        auto hide = player->PlayAndWait("Hide");
        co_yield hide;
    }
    button->SetActive(false);
}

Kovrel::Routine LevelCompleteNode::Logic(const Platform::PortValues& args) {
    return Completion(std::static_pointer_cast<LevelCompleteNode>(weak_from_this().lock()), FieldOf(args));
}

// Force returns at once, ReachGoals polls the gameplay, and the remaining type waits for the event
// that no shuffle is possible. It also returns when the field is lost, so the caller has to check
// the field again.
Kovrel::Routine LevelCompleteNode::WaitForCompletion(CompleteType type, std::weak_ptr<Field> fieldRef) {
    if (type == CompleteType::Force)
        co_return;
    if (type == CompleteType::ReachGoals) {
        while (true) {
            auto field = fieldRef.lock();
            if (!IsAlive(field) || !field->gameplay)
                co_return;
            if (field->gameplay->IsLevelComplete())
                co_return;
            // Dropped before each yield, or the polling itself would keep the field alive.
            field.reset();
            co_yield nullptr;
        }
    }
    auto field = fieldRef.lock();
    if (!field || !field->events)
        co_return;
    auto waiting = std::make_shared<bool>(true);
    // Lives in the routine's frame, so the subscription covers just the wait. The flag is shared
    // with the handler, and the loop also ends when the field expires without the event.
    Kovrel::ScopedHandler<> handler(field->events, field->events->onShuffleIsNotPossible,
                                    [waiting] { *waiting = false; });
    field.reset();
    while (*waiting && fieldRef.lock())
        co_yield nullptr;
}

Kovrel::Routine LevelCompleteNode::Completion(std::shared_ptr<LevelCompleteNode> self,
                                              std::weak_ptr<Field> fieldRef) {
    auto run = std::make_shared<Run>();
    run->field = fieldRef;
    {
        auto field = fieldRef.lock();
        if (!self || !IsAlive(field) || !field->gameplay)
            co_return;
        // Held strongly for the run, so the bonus loop can use the gameplay without locking the
        // field for it.
        run->gameplay = field->gameplay;
    }
    {
        auto wait = WaitForCompletion(self->completeType, fieldRef);
        co_yield wait;
    }
    // A field killed while the node waited (a destroy node, the player leaving) completes nothing.
    auto field = fieldRef.lock();
    if (!IsAlive(field))
        co_return;
    if (auto prototype = FindBonus(self->bonusID)) {
        auto content = std::dynamic_pointer_cast<LevelContent>(prototype);
        // The run works on its own copy, so the bonus in the storage keeps its initial state for
        // later levels.
        run->bonusContent = Kovrel::Serialization::ISerializableExtensions::Clone(content);
        run->bonus = dynamic_cast<ICompleteBonus*>(run->bonusContent.get());
    }
    // Set before the bonus begins; from here on a LayersControllerNode run on this field ends
    // without doing anything.
    field->complete = true;
    run->fastForward = false;
    field.reset();

    // A failed gameplay (a completion on no moves) runs no wait task again, so no bonus.
    if (run->bonus && run->bonusContent->IsAlive() && !run->gameplay->IsLevelFailed()) {
        auto bonus = Bonus(run, self);
        co_yield bonus;
    }
    auto results = Results(run, self);
    co_yield results;
}

Kovrel::Routine LevelCompleteNode::Bonus(std::shared_ptr<Run> run, std::shared_ptr<LevelCompleteNode> self) {
    auto& switcher = Platform::PageSwitcher::Current();
    if (switcher.HasPage(GoalsAreReachedPage)) {
        // Lets a page transition already under way finish before this one starts.
        co_yield Kovrel::WaitWhile(PageTransitionRuns);
        {
            auto show = switcher.Show(GoalsAreReachedPage);
            co_yield show;
        }
        auto back = switcher.GoBack();
        co_yield back;
    }

    // The button's action holds the run weakly, so a button left with this action does not prolong
    // the run.
    std::weak_ptr<Run> runRef = run;
    SetFastForwardButton([runRef] {
        auto live = runRef.lock();
        if (!live)
            return;
        // The button is withdrawn first, so one press starts one fast-forward.
        SetFastForwardButton(nullptr);
        auto field = live->field.lock();
        auto space = field ? field->space() : nullptr;
        if (space)
            space->Scheduler().Start(FastForward(live));
    });
    auto context = self->context();
    // The bonus is played only when the context has at least one ILevelLimitation; otherwise the
    // button is withdrawn and the results follow.
    bool limited = context && !context->GetMembers<ILevelLimitation>().empty();
    auto field = run->field.lock();
    if (!limited || !IsAlive(field)) {
        SetFastForwardButton(nullptr);
        co_return;
    }
    // The clone joins the field before its IsComplete, FeedbackText or Logic is called.
    field->AddContent(run->bonusContent);
    if (!run->bonus->IsComplete()) {
        auto feedback = field->Feedback(run->bonus->FeedbackText());
        field.reset();
        co_yield feedback;
    }
    field.reset();

    Kovrel::Utilities::DelayedAccess gate(FastForwardSlice,
                                          Kovrel::Utilities::DelayedAccess::AccessMoment::Delayed);
    // Each pass does one of three things: run the bonus when the gameplay is idle in a wait task,
    // yield a frame, or push the field forward by hand. It ends when the bonus is complete or the
    // field is no longer alive.
    while (!run->bonus->IsComplete()) {
        field = run->field.lock();
        if (!IsAlive(field))
            break;
        // A wait task with a task queued behind it (the last run's matching pass) is ending, and
        // a run now would come before the turn loop has taken up what the last one did.
        if (std::dynamic_pointer_cast<WaitTask>(run->gameplay->GetCurrentTask()) &&
            !run->gameplay->GetNextTask()) {
            field.reset();
            {
                // The scope ends the hold as soon as the bonus logic is done, and the yield after
                // it gives the gameplay a frame to go on before the next check.
                ExternalTask::Hold hold(run->gameplay->NewExternalTask());
                auto access = hold.Task()->WaitAccess();
                co_yield access;
                auto logic = run->bonus->Logic();
                co_yield logic;
            }
            co_yield nullptr;
            continue;
        }
        // In normal play this yields on each pass. In fast-forward the loop keeps calling
        // ForceUpdate without yielding until the gate grants access, then gives one frame away, so
        // many updates fit into a single frame.
        if (!run->fastForward || gate.GetAccess()) {
            field.reset();
            co_yield nullptr;
            continue;
        }
        field->ForceUpdate();
    }
    // Reached on success and on a lost field alike; after a press the button has been withdrawn
    // already and this changes little.
    SetFastForwardButton(nullptr);
}

// Hides the field before anything is sped up, so the accelerated play is not seen.
Kovrel::Routine LevelCompleteNode::FastForward(std::shared_ptr<Run> run) {
    {
        auto hiding = FieldHiding::Hide(run->field);
        co_yield hiding;
    }
    auto field = run->field.lock();
    auto space = field ? field->space() : nullptr;
    if (space)
        space->Clock().SetScale(FastForwardScale);
    if (!IsAlive(field) || !field->events)
        co_return;
    // The handler needs its own token to unsubscribe, but the token exists only once the
    // subscription returns, so both share it through this pointer.
    auto token = std::make_shared<Kovrel::EventToken>();
    std::weak_ptr<Run> runRef = run;
    std::weak_ptr<LevelEvents> eventsRef = field->events;
    *token = field->events->onStartTask +=
        [runRef, eventsRef, token](const std::shared_ptr<LevelGameplayTask>&) {
            // Removes itself on its first call, so the switch happens once, at the start of a task
            // and not in the middle of one.
            if (auto events = eventsRef.lock())
                events->onStartTask.Remove(*token);
            auto live = runRef.lock();
            auto current = live ? live->field.lock() : nullptr;
            if (!current)
                return;
            current->SetSimulation(std::make_shared<FastForwardSimulation>());
            live->fastForward = true;
        };
}

Kovrel::Routine LevelCompleteNode::Results(std::shared_ptr<Run> run,
                                           std::shared_ptr<LevelCompleteNode> self) {
    auto context = self->context();
    auto score = context ? context->GetMember<Score>() : nullptr;
    auto script = context ? context->GetArgument<LevelScriptBase>() : nullptr;
    // Read once up front, so the best score and the label use the same number; without a Score it
    // is 0.
    int value = score ? score->Value() : 0;

    // The field slides out once: after the fast-forward's slide nothing more, and a slide that
    // runs already (a fast-forward pressed late, the level failure's) is waited for.
    {
        auto hiding = FieldHiding::Hide(run->field);
        co_yield hiding;
    }
    if (auto field = run->field.lock())
        field->Kill();

    if (auto ordered = std::dynamic_pointer_cast<LevelScriptOrdered>(script)) {
        auto id = ordered->ID.value_or("");
        // Strictly less: with a best of 500, a result of 500 writes nothing and 501 replaces it.
        // Scripts that are not ordered keep no best score here.
        if (LevelRunServices::BestScore(ordered->worldName, id) < value) {
            LevelRunServices::SetBestScore(ordered->worldName, id, value);
            LevelRunServices::SetDirty();
        }
        SetLabels("WorldName", ordered->worldName);
        SetLabels("LevelNumber", std::to_string(ordered->order));
    }
    LevelRunServices::SumSeasonScore();
    SetLabels("Score", std::to_string(value));

    // The stars are reset before the page is shown, so it opens with none awarded and they light
    // up afterwards.
    auto stars = Platform::TaggedBehaviour::All<ILevelCompleteStar>();
    for (auto& star : stars)
        star->No();
    {
        auto show = Platform::PageSwitcher::Current().Show(LevelCompletePage);
        co_yield show;
    }
    // The map sorts by star number, so lower stars are awarded first, and objects sharing a number
    // light up together. Without a Score no group is formed.
    std::map<int, std::vector<std::shared_ptr<ILevelCompleteStar>>> groups;
    for (auto& star : stars)
        if (score && score->StarIsReached(star->Number()))
            groups[star->Number()].push_back(star);
    for (auto& entry : groups) {
        for (auto& star : entry.second)
            star->Award();
        // Timed by the monotonic clock and not the space's, whose scale a fast-forward may have
        // changed. The pause also follows the last group.
        co_yield Kovrel::WaitForSeconds(StarPause, Kovrel::MonotonicClock());
    }

    if (LevelRunServices::SignedIn())
        LevelRunServices::PushSeasonScore();
    else
        LevelRunServices::OpenCompleteUnauthorized();
    // The coins are given whether or not the player is signed in.
    LevelRunServices::EarnItems(CoinItem, CoinReward);
}

void LevelCompleteNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("bonus", bonusID);
    writer.Write("completeType", static_cast<int>(completeType));
}

void LevelCompleteNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("bonus", bonusID);
    int type = static_cast<int>(completeType);
    reader.Read("completeType", type);
    // A stored number outside 0 to 2 is ignored and the current type is kept.
    if (type >= 0 && type <= 2)
        completeType = static_cast<CompleteType>(type);
}

} // namespace KMatchThree::Core
