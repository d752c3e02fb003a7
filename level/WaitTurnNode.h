#pragma once

#include "level/ActionNode.h"

// Pushes "Output" with [field] once "count" successful moves have been made on the field, counted
// from the trigger; at once with a count of 0 or less. A missing or killed field ends the run
// without a push.
namespace KMatchThree::Core {

class WaitTurnNode final : public ActionNode {
public:
    int turnsCount = 1;

    Kovrel::Routine Logic(const Platform::PortValues& args) override;
    // Ends once `turns` moves have succeeded on the field from now; at once when the field is
    // gone or `turns` is 0 or less.
    static Kovrel::Routine Wait(int turns, std::weak_ptr<Field> field);

    // The node's "ID", then "count".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<WaitTurnNode> self, std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
