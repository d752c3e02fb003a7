#pragma once

#include "level/ActionNode.h"

#include <optional>
#include <string>

// The swap tutorial: touches are kept to the slots of one layer of the level, and when the swap
// rule set finds a move there, its chips flash, automatic hints are held off and the helper hand
// (the template "handName") points the move out, until the player's move starts a matching pass;
// then the node pushes "Output" with [field]. Without the layer, on another rule set or without a
// move it pushes at once, touches unrestricted. The touch limit, the hint lock and the flashing
// are let go however the run ends.
namespace KMatchThree::Core {

class MatchThreeSwapHelpNode final : public ActionNode {
public:
    std::optional<std::string> handName;
    std::optional<std::string> layerID;

    Kovrel::Routine Logic(const Platform::PortValues& args) override;

    // The node's "ID", then "handName", "layerID".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<MatchThreeSwapHelpNode> self, std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
