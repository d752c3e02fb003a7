/*
 * Watches two sources: the score object decides whether the goal is complete, while the counter
 * relies on star events counted since the goal was added. OnAddToSpace fetches the score and
 * subscribes, OnReachedTheStar counts, and the subscription ends at the last needed star or on
 * removal.
 */
#include "level/StarGoal.h"

#include "board/LevelEvents.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "platform/PlaySpace.h"
#include "platform/RefreshAllUI.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

bool StarGoal::IsComplete() { return score && score->StarIsReached(starCount); }

// With starCount 3 and one star reached this gives "2"; surplus stars are held at "0".
std::string StarGoal::GetCounterValue() { return std::to_string(std::max(starCount - stars, 0)); }

int StarGoal::RateSlot(const std::shared_ptr<Slot>& slot) {
    if (IsComplete() || !slot)
        return 0;
    auto destroyable = std::dynamic_pointer_cast<IDestroyable>(slot->GetCurrentContent());
    return destroyable ? destroyable->scoreReward() : 0;
}

void StarGoal::OnAddToSpace(Platform::PlaySpace& space) {
    LevelGoalWithIcon::OnAddToSpace(space);
    // The score belongs to the puzzle space that holds the field.
    auto context = space.Context();
    score = context ? context->GetMember<Score>() : nullptr;
    if (!scriptEvents || stars >= starCount)
        return;
    // The handler is a member of the goal, so a strong pointer in its callback would make the goal
    // keep itself alive.
    std::weak_ptr<StarGoal> weak = SharedAs<StarGoal>();
    starHandler = {scriptEvents, scriptEvents->onReachedTheStar, [weak] {
                       if (auto self = weak.lock())
                           self->OnReachedTheStar();
                   }};
}

void StarGoal::OnRemoveFromSpace(Platform::PlaySpace& space) {
    starHandler.Remove();
    LevelGoalWithIcon::OnRemoveFromSpace(space);
}

void StarGoal::OnReachedTheStar() {
    ++stars;
    // Once enough stars are counted, later events no longer matter. The UI is refreshed after the
    // count has changed, so it reads the new value.
    if (stars >= starCount)
        starHandler.Remove();
    Platform::RefreshAllUI();
}

void StarGoal::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelGoalWithIcon::Serialize(writer);
    writer.Write("count", starCount);
}

void StarGoal::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelGoalWithIcon::Deserialize(reader);
    reader.Read("count", starCount);
}

} // namespace KMatchThree::Core
