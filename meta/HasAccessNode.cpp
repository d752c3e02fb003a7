/*
 * Answers from the player's store data at each call and keeps no result, so a newly granted key
 * shows at the next read.
 */
#include "meta/HasAccessNode.h"

#include "meta/PlayerData.h"
#include "meta/StoreData.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

bool HasAccessNode::TryGetValue(std::any& value) const {
    // Cleared first, so a caller's old value does not survive a false return.
    value.reset();
    if (accessKey.empty())
        return false;
    value = KMatchThree::Meta::PlayerData::store()->HasAccess(accessKey);
    return true;
}

void HasAccessNode::Serialize(Serialization::Writer& writer) const {
    FlowValueNode::Serialize(writer);
    writer.Write("accessKey", accessKey);
}

void HasAccessNode::Deserialize(Serialization::Reader& reader) {
    FlowValueNode::Deserialize(reader);
    reader.Read("accessKey", accessKey);
}

} // namespace Kovrel::Store
