/*
 * Counts successful moves in an event handler while a coroutine polls the counter, and wraps that
 * wait with the output push; the number of turns is stored with the node.
 */
#include "level/WaitTurnNode.h"

#include "board/Field.h"
#include "board/LevelEvents.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

Kovrel::Routine WaitTurnNode::Logic(const Platform::PortValues& args) {
    return Run(std::static_pointer_cast<WaitTurnNode>(weak_from_this().lock()), FieldOf(args));
}

Kovrel::Routine WaitTurnNode::Wait(int turns, std::weak_ptr<Field> fieldRef) {
    auto field = fieldRef.lock();
    if (!IsAlive(field) || turns <= 0 || !field->events)
        co_return;
    // Shared with the handler, so the number lives as long as either side needs it. With 2 turns
    // it goes to 1, then 0, and the next resume ends the loop; further moves before that resume
    // take it below 0, which the test for more than 0 also accepts.
    auto counter = std::make_shared<int>(turns);
    Kovrel::ScopedHandler<> counting(field->events, field->events->onMoveSuccess, [counter] { --*counter; });
    field.reset();
    while (*counter > 0) {
        if (!IsAlive(fieldRef.lock()))
            co_return;
        co_yield nullptr;
    }
}

Kovrel::Routine WaitTurnNode::Run(std::shared_ptr<WaitTurnNode> self, std::weak_ptr<Field> fieldRef) {
    if (!IsAlive(fieldRef.lock()) || !self)
        co_return;
    auto wait = Wait(self->turnsCount, fieldRef);
    co_yield wait;
    if (auto field = fieldRef.lock(); IsAlive(field))
        self->PushOutput(With(field));
}

void WaitTurnNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("count", turnsCount);
}

void WaitTurnNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("count", turnsCount);
}

} // namespace KMatchThree::Core
