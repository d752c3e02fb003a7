#pragma once

#include "level/ActionNode.h"

#include <string>
#include <vector>

// Turns plain chips into bombs from the script: holding an external task of the field's gameplay,
// up to "count" plain chips (of the slots that carry "tag", when one is given) are replaced, 0.1 s
// of the space clock apart, by bombs of the kinds "bombs" names; a bomb keeps the known colour of
// the chip it replaces. Then a matching pass goes to the head of the queue and the node pushes
// "Output" with [field]. The slots are drawn from the global generator; the kinds from the node's
// own, keyed "Node{ID}" from the field's, so they repeat from play to play of a level seed.
// A missing or killed field, or one whose completion has begun, ends the run without a push.
namespace KMatchThree::Core {

class EmitBombsNode final : public ActionNode {
public:
    int count = 1;
    std::string slotTag;
    std::vector<std::string> bombIDs;

    Kovrel::Routine Logic(const Platform::PortValues& args) override;

    // The node's "ID", then "count", "tag", "bombs".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<EmitBombsNode> self, std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
