#pragma once

#include "platform/GraphNode.h"

#include <memory>

namespace Platform {
class SpaceContext;
}

// The base of the nodes of a level script's graph. When the script launches it hands every node
// the puzzle space's context first and then calls each node's launch hook, in node order.
namespace KMatchThree::Core {

class LevelScriptNode : public Platform::GraphNode {
public:
    // The puzzle space's context; none before the script launches. Held weakly: the context
    // holds the script, which holds its nodes.
    std::shared_ptr<Platform::SpaceContext> context() const { return contextRef.lock(); }
    void SetContext(const std::shared_ptr<Platform::SpaceContext>& value) { contextRef = value; }

    // Called once per launch, after every node of the script has its context. Nothing here.
    virtual void OnLauch() {}

private:
    std::weak_ptr<Platform::SpaceContext> contextRef;
};

} // namespace KMatchThree::Core
