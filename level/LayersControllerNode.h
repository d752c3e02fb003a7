#pragma once

#include "level/ActionNode.h"
#include "serialization/ISerializable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Shows and hides named slot layers of the level from the script: holding an external task of the
// field's gameplay (and holding shuffles off), it applies its actions in order to the slot map,
// brings back hidden slots or builds new ones, hides the slots to hide into the map's hidden
// slots (they keep their contents and can be shown again), animates the board's growth and
// shrinkage, rebakes the map, refits the field and queues a fall; then it pushes "Output" with
// [field]. An OnlyThis action overrides the actions before it. A missing or killed field, or one
// whose completion has begun, ends the run without a push; the shuffle lock and the task are let
// go however the run ends.
namespace KMatchThree::Core {

class LayersControllerNode final : public ActionNode {
public:
    enum class LayerState { Show = 0, Hide = 1, OnlyThis = 2 };

    // One action of the list: a layer of the level and what to do with it.
    class LayerAction : public virtual Kovrel::Serialization::ISerializable {
    public:
        std::optional<std::string> layerID;
        LayerState state = LayerState::Show;

        // "ID", then "state".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    std::vector<std::shared_ptr<LayerAction>> layers;

    Kovrel::Routine Logic(const Platform::PortValues& args) override;

    // The node's "ID", then "layers".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<LayersControllerNode> self, std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
