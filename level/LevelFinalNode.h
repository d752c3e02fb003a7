#pragma once

#include "board/LevelScriptNode.h"

// The base of the level-script nodes that end a flow: like an action node, a push on "Trigger"
// starts one run of Logic on the puzzle space's scheduler, but the node has no output. Port:
// 0 "Trigger" (input, top).
namespace KMatchThree::Core {

class LevelFinalNode : public LevelScriptNode {
public:
    static constexpr int TriggerPort = 0;

    LevelFinalNode();

    void OnPortPushed(const Platform::GraphPort& source, const Platform::GraphPort& target,
                      const Platform::PortValues& values) override;
    virtual void OnTrigger(const Platform::PortValues& args);
    virtual Kovrel::Routine Logic(const Platform::PortValues& args) = 0;
};

} // namespace KMatchThree::Core
