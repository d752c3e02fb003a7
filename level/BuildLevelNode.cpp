#include "level/BuildLevelNode.h"

#include "board/Level.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

BuildLevelNode::BuildLevelNode() {
    AddPort(0, "Trigger", Platform::PortDirection::Input, Platform::SideFlags::Top);
    AddPort(1, "Output", Platform::PortDirection::Output, Platform::SideFlags::Bottom);
}

void BuildLevelNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("level", level);
}

void BuildLevelNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("level", level);
}

} // namespace KMatchThree::Core
