#pragma once

#include "board/LevelScriptNode.h"

#include <memory>

// The level-script node that holds the level's field layout record and builds the field from a
// clone of it when triggered. Ports: 0 "Trigger" (input, top), 1 "Output" (output, bottom).
namespace KMatchThree::Core {

class Level;

class BuildLevelNode : public LevelScriptNode {
public:
    BuildLevelNode();

    std::shared_ptr<Level> level;

    std::string GetIconName() const override { return "LevelIcon"; }

    // The node's "ID", then "level".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
