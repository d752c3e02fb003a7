#pragma once

#include "platform/AppFlowGraph.h"

#include <string>

// A value node of the app-flow graph: whether the player holds an access key that a redeemed
// pack granted. Without a key it has no value at all (rather than false).
namespace Kovrel::Store {

class HasAccessNode final : public Platform::FlowValueNode {
public:
    std::string accessKey;

    // A bool: StoreData::HasAccess of the key.
    bool TryGetValue(std::any& value) const override;

    // The node's keys, then "accessKey".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
