/*
 * Hands out counters for goals from a growing pool. A request first looks for a made counter whose
 * object is inactive; failing that, it copies the template, resets the copy's placement, records
 * it and rebuilds the row's layout. Whether a counter is in use is read from its object's active
 * state alone, so there is no call to give one back.
 */
#include "level/LevelGoalContainer.h"

#include "level/LevelGoalCounter.h"
#include "platform/SceneObject.h"
#include "platform/UILayout.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

// A copied container starts with no counters of its own.
LevelGoalContainer::LevelGoalContainer(const LevelGoalContainer& other)
    : ComponentOf(other), counterPath(other.counterPath) {}

std::shared_ptr<LevelGoalCounter> LevelGoalContainer::counter() const {
    auto object = Owner();
    auto found = object ? object->Find(counterPath) : nullptr;
    return found ? found->GetComponent<LevelGoalCounter>() : nullptr;
}

std::shared_ptr<LevelGoalCounter> LevelGoalContainer::GetNewCounter() {
    for (auto& made : counters) {
        // With two goals at the start, the first request makes one counter and, once that is
        // shown, the second makes another; a later request gets the first again if it has been
        // hidden.
        auto object = made->Owner();
        if (object && !object->IsDestroyed() && !object->ActiveSelf())
            return made;
    }
    auto object = Owner();
    auto original = counter();
    auto originalObject = original ? original->Owner() : nullptr;
    if (!object || !originalObject)
        return nullptr;
    auto copy = Platform::SceneObject::Instantiate(*originalObject, object);
    copy->ResetLocal();
    auto made = copy->GetComponent<LevelGoalCounter>();
    if (made)
        counters.push_back(made);
    // A row of counters stands side by side.
    if (auto row = object->GetComponent<Platform::UILayoutGroup>())
        row->Rebuild();
    return made;
}

void LevelGoalContainer::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("counter", counterPath);
}

void LevelGoalContainer::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("counter", counterPath);
}

} // namespace KMatchThree::Core
