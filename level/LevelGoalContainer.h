#pragma once

#include "platform/TaggedBehaviour.h"

#include <memory>
#include <string>
#include <vector>

// A place on the field page that shows one counter per goal of the level (a row of the header).
// It keeps a template counter below it, inactive, and the counters it made from it; a counter
// whose object is inactive again (its goal left) is handed out before a new one is made.
namespace KMatchThree::Core {

class LevelGoalCounter;

class LevelGoalContainer final : public Platform::ComponentOf<LevelGoalContainer, Platform::TaggedBehaviour> {
public:
    // The path of the template counter below the container's object.
    std::string counterPath = "Counter";
    // The counters made from the template, in the order they were made.
    std::vector<std::shared_ptr<LevelGoalCounter>> counters;

    LevelGoalContainer() = default;
    LevelGoalContainer(const LevelGoalContainer& other);

    // The template counter; none when the path names no object with a counter.
    std::shared_ptr<LevelGoalCounter> counter() const;
    // The first made counter that is inactive, else a new copy of the template under the
    // container (its placement reset); none without a template.
    std::shared_ptr<LevelGoalCounter> GetNewCounter();

    // The tagged behaviour's keys, then "counter".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
