/*
 * Measures progress from one of two sources: the tally in collected, or with all a fresh scan of
 * the field. A destroy event goes through OnStartDestroying to Fly, and Count runs at once when no
 * flight starts, or later when the flight lands. IsComplete compares the source in use with the
 * target, latches the result and drops the subscriptions. A content must not be counted twice,
 * which the shared Flight guards.
 */
#include "level/CollectionGoal.h"

#include "board/Effect.h"
#include "board/EffectCallbacks.h"
#include "board/LevelEvents.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/SlotContentInterfaces.h"
#include "board/SlotModule.h"
#include "level/CollectionSizeVariable.h"
#include "level/LevelGoalCounter.h"
#include "level/PuzzleSpace.h"
#include "level/WaitTask.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/SpriteRenderer.h"
#include "platform/UIGraphic.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeOf;

namespace {

// One collected content on its way to the counter. It lands once: when its effect ends for any
// reason, or at once when the effect is gone before anyone could listen.
struct Flight {
    Platform::PageSwitcher::AnimationToken token = Platform::PageSwitcher::Current().TakeAnimationToken();
    std::function<void()> arrive;
    bool landed = false;

    void Land() {
        // Both onComplete and onEnd can call this for the same flight; the exchange lets the first
        // call through and turns the second away.
        if (std::exchange(landed, true))
            return;
        token.Release();
        if (auto action = std::exchange(arrive, nullptr))
            action();
    }
};

// The flying body's "Icon" shows what the content's "Icon" shows.
void CopyIcon(const Platform::SceneObject& from, const Platform::SceneObject& to) {
    auto source = from.Find("Icon");
    auto target = to.Find("Icon");
    if (!source || !target)
        return;
    auto shown = source->GetComponent<Platform::SpriteRenderer>();
    auto showing = target->GetComponent<Platform::SpriteRenderer>();
    if (shown && showing) {
        showing->SetSprite(shown->GetSprite());
        showing->SetColor(shown->GetColor());
    }
}

} // namespace

void CollectionGoal::Collect() {
    // More contents can be in the air than are still needed: with count 10 and collected 9, two
    // landings leave 10, not 11.
    if (collected < count)
        ++collected;
}

// Content that is already being destroyed is left out, so the number drops when destruction
// starts, not when the content is gone. Without a context the answer is 0, the same as for an
// empty field.
int CollectionGoal::CountLeftOnField() const {
    auto context = Context();
    if (!context)
        return 0;
    int left = 0;
    for (auto& content : context->GetMembers<SlotContent>())
        if (content->IsAlive() && content->slotModule && content->slotModule->HasSlot() && !content->destroying() &&
            ContentFilter(content))
            ++left;
    return left;
}

bool CollectionGoal::IsComplete() {
    if (isComplete)
        return true;
    // Without all and with count 10, collected 9 is not enough and 10 is. With all the field must
    // hold nothing collectable at this moment; the latch keeps later arrivals from reopening the
    // goal.
    if (all ? CountLeftOnField() == 0 : collected >= count) {
        isComplete = true;
        Unsubscribe();
    }
    return isComplete;
}

std::string CollectionGoal::GetCounterValue() {
    return std::to_string(all ? CountLeftOnField() : std::max(count - collected, 0));
}

int CollectionGoal::RateSlot(const std::shared_ptr<Slot>& slot) {
    if (isComplete || !slot)
        return 0;
    auto content = slot->GetCurrentContent();
    return content && dynamic_cast<IDestroyable*>(content.get()) && ContentFilter(content) ? 10 : 0;
}

Kovrel::Routine CollectionGoal::GetVariblesTypes() const {
    co_yield LevelGoal::GetVariblesTypes();
    co_yield &TypeOf<CollectionSizeVariable>();
}

void CollectionGoal::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelGoal::SetupVariable(variable);
    if (auto size = std::dynamic_pointer_cast<CollectionSizeVariable>(variable)) {
        count = size->count;
        all = size->all;
    }
}

void CollectionGoal::OnAddToSpace(Platform::PlaySpace& space) {
    LevelGoal::OnAddToSpace(space);
    // Reads the flag instead of calling IsComplete, which with all could latch the goal as done if
    // no matching content is on the field yet.
    if (!events || isComplete)
        return;
    std::weak_ptr<CollectionGoal> weak = SharedAs<CollectionGoal>();
    destroyingHandler = {events, events->onStartDestroying,
                         [weak](const std::shared_ptr<SlotContent>& content, const std::shared_ptr<HitContext>&) {
                             if (auto self = weak.lock())
                                 self->OnStartDestroying(content);
                         }};
    if (all)
        taskHandler = {events, events->onStartTask, [](const std::shared_ptr<LevelGameplayTask>& task) {
                           // The field has settled: the counter follows it.
                           if (std::dynamic_pointer_cast<WaitTask>(task))
                               Platform::RefreshAllUI();
                       }};
}

void CollectionGoal::OnRemoveFromSpace(Platform::PlaySpace& space) {
    Unsubscribe();
    LevelGoal::OnRemoveFromSpace(space);
}

// Called on completion and again on removal, so it must stay harmless to repeat.
void CollectionGoal::Unsubscribe() {
    destroyingHandler.Remove();
    taskHandler.Remove();
}

void CollectionGoal::OnStartDestroying(const std::shared_ptr<SlotContent>& content) {
    if (!content || !ContentFilter(content))
        return;
    // A false result means no flight will count this content, so it is counted here; after true
    // the landing does it.
    if (!Fly(content))
        Count();
}

bool CollectionGoal::Fly(const std::shared_ptr<SlotContent>& content) {
    if (!collectingEffect || collectingEffect->empty())
        return false;
    // The first counter body that is active in the scene becomes the target; with none active
    // there is nowhere to fly.
    auto counter = std::find_if(counterBodies.begin(), counterBodies.end(), [](const auto& body) {
        auto object = body->Owner();
        return object && object->ActiveInHierarchy();
    });
    if (counter == counterBodies.end() || (*counter)->iconRenderers().empty())
        return false;
    auto from = content->BodyObject();
    auto context = Context();
    auto puzzle = context ? context->GetArgument<PuzzleSpace>() : nullptr;
    if (!from || !puzzle)
        return false;

    // Created only after the checks above, since building it takes the animation token. The
    // effect's callbacks share it, so it lives as long as either of them can still land it.
    auto flight = std::make_shared<Flight>();
    std::weak_ptr<CollectionGoal> weak = SharedAs<CollectionGoal>();
    flight->arrive = [weak] {
        if (auto self = weak.lock())
            self->Count();
    };
    auto glide = std::make_shared<TransitionCallback>();
    const auto target = (*counter)->iconRenderers().front()->Owner();
    if (target) {
        const auto point = target->Position();
        glide->destinationPoint = {point.x, point.y};
    }
    // Weak, because the content is being destroyed and its body may be gone before the flying body
    // is set up; the icon is then not copied.
    std::weak_ptr<Platform::SceneObject> source = from;
    glide->setupBody = [source](const std::shared_ptr<Platform::EntityBody>& body) {
        auto shown = source.lock();
        auto flying = body ? body->Owner() : nullptr;
        if (shown && flying)
            CopyIcon(*shown, *flying);
    };
    // Arriving and ending are one landing: whichever comes first counts.
    glide->onComplete = [flight] { flight->Land(); };
    const auto start = from->Position();
    auto effect = Kovrel::Effects::Effect::Emit(*collectingEffect, {start.x, start.y}, {glide});
    if (!effect) {
        // The caller counts the content itself after a false result, so the action is cleared to
        // keep this flight from counting it again.
        flight->arrive = nullptr;
        return false;
    }
    effect->SetSize(from->Scale().x);
    puzzle->Add(effect);
    // An effect whose logic ended within its placement is gone already: it has landed.
    if (!effect->IsAlive()) {
        flight->Land();
        return true;
    }
    effect->onEnd += [flight] { flight->Land(); };
    return true;
}

void CollectionGoal::Count() {
    // With all there is no tally to raise: GetCounterValue scans the field whenever it is asked,
    // so a refresh is enough.
    if (!all)
        Collect();
    Platform::RefreshAllUI();
}

void CollectionGoal::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelGoal::Serialize(writer);
    writer.Write("collectingEffect", collectingEffect);
}

void CollectionGoal::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelGoal::Deserialize(reader);
    reader.Read("collectingEffect", collectingEffect);
}

} // namespace KMatchThree::Core
