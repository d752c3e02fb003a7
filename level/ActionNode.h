#pragma once

#include "board/LevelScriptNode.h"

#include <memory>

// The base of the level-script nodes that act when a push reaches them: a push on "Trigger"
// starts one run of Logic on the puzzle space's scheduler (the global one outside a space); a
// second push starts a second, independent run. Ports: 0 "Trigger" (input, top), 1 "Output"
// (output, bottom). A run takes the field it is about weakly: one script serves every play of
// its level, and the space that a field holds must be free to go when the player leaves.
namespace KMatchThree::Core {

class ActionNode : public LevelScriptNode {
public:
    static constexpr int TriggerPort = 0;
    static constexpr int OutputPort = 1;

    ActionNode();

    void OnPortPushed(const Platform::GraphPort& source, const Platform::GraphPort& target,
                      const Platform::PortValues& values) override;
    // Starts Logic(args).
    virtual void OnTrigger(const Platform::PortValues& args);
    // One run, as a routine.
    virtual Kovrel::Routine Logic(const Platform::PortValues& args) = 0;

protected:
    // Pushes "Output" with the values.
    void PushOutput(const Platform::PortValues& values) const;
};

} // namespace KMatchThree::Core
