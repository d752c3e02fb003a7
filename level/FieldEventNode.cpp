/*
 * Filters what is pushed into the node's event input, so that a derived class subscribes once per
 * live field, and gives that class a way to push the output when its event fires.
 */
#include "level/FieldEventNode.h"

#include <algorithm>

namespace KMatchThree::Core {

FieldEventNode::FieldEventNode() {
    AddPort(OutputPort, "Output", Platform::PortDirection::Output, Platform::SideFlags::Bottom);
    AddPort(EventsPort, "Events", Platform::PortDirection::Input, Platform::SideFlags::Top);
}

bool FieldEventNode::IsRegistered(const std::shared_ptr<Field>& field) const {
    // Owner comparison: an expired entry keeps its control block, so no later field can equal it.
    return std::any_of(registeredField.begin(), registeredField.end(),
                       [&](const std::weak_ptr<Field>& entry) {
                           return !entry.owner_before(field) && !field.owner_before(entry);
                       });
}

void FieldEventNode::OnPortPushed(const Platform::GraphPort&, const Platform::GraphPort& target,
                                  const Platform::PortValues& values) {
    auto field = FieldOf(values);
    // Pushing the same field again is harmless: it stops here, so its event is not subscribed
    // twice.
    if (!IsAlive(field) || target.ID() != EventsPort || IsRegistered(field))
        return;
    // Listed before the subscription, so a push of the same field from within RegisterEvent is
    // already turned away.
    registeredField.push_back(field);
    RegisterEvent(field);
}

void FieldEventNode::PushOutput(const Platform::PortValues& values) const {
    if (auto* port = GetPort(OutputPort))
        port->Push(values);
}

} // namespace KMatchThree::Core
