#pragma once

#include "board/LevelScriptNode.h"

// The start of a level script: when the script launches it pushes "Output" with an empty list.
// Pushes into it are ignored. Port: 0 "Output" (output, bottom).
namespace KMatchThree::Core {

class OnLaunchNode : public LevelScriptNode {
public:
    static constexpr int OutputPort = 0;

    OnLaunchNode();

    std::string GetIconName() const override { return "Exception"; }
    void OnLauch() override;
};

// The level's start node, as the level files name it; an OnLaunchNode.
class LevelStartNode final : public OnLaunchNode {};

} // namespace KMatchThree::Core
