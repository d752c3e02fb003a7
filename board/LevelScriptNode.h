#pragma once

#include "platform/GraphNode.h"
#include "utility/Routine.h"

#include <memory>

namespace Platform {
class SpaceContext;
}

namespace KMatchThree {
class Field;
}

// The base of the nodes of a level script's graph. When the script launches it hands every node
// the puzzle space's context first and then calls each node's launch hook, in node order. The
// level script owns its nodes; one script serves every play of its level, so a node holds what a
// play made (fields, spaces) weakly.
namespace KMatchThree::Core {

class LevelScriptNode : public Platform::GraphNode, public std::enable_shared_from_this<LevelScriptNode> {
public:
    // The puzzle space's context; none before the script launches. Held weakly: the context
    // holds the script, which holds its nodes.
    std::shared_ptr<Platform::SpaceContext> context() const { return contextRef.lock(); }
    void SetContext(const std::shared_ptr<Platform::SpaceContext>& value) { contextRef = value; }

    // Called once per launch, after every node of the script has its context. Nothing here.
    virtual void OnLauch() {}

    // The field a push is about: the first value that is a field; none without one.
    static std::shared_ptr<Field> FieldOf(const Platform::PortValues& args);
    // Present and not killed.
    static bool IsAlive(const std::shared_ptr<Field>& field);
    // What a push about the field carries: [field].
    static Platform::PortValues With(const std::shared_ptr<Field>& field);

protected:
    // Starts a routine of the node on the scheduler of the space of its context (on the global
    // scheduler when the context holds no space), first step at once. The node is kept alive
    // while the routine runs.
    void StartRoutine(Kovrel::Routine logic);

private:
    static Kovrel::Routine Keeping(std::shared_ptr<LevelScriptNode> node, Kovrel::Routine logic);

    std::weak_ptr<Platform::SpaceContext> contextRef;
};

} // namespace KMatchThree::Core
