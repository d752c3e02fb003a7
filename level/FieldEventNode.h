#pragma once

#include "board/LevelScriptNode.h"

#include <memory>
#include <vector>

// The base of the level-script nodes that listen to a field's events: a live field pushed into
// "Events" is registered once (RegisterEvent) and the node pushes "Output" whenever its event
// fires. Ports: 0 "Output" (output, bottom), 1 "Events" (input, top). The fields are listed
// weakly and compared by identity, never by address, so a new field that happens to take a
// freed field's place is registered as the new field it is.
namespace KMatchThree::Core {

class FieldEventNode : public LevelScriptNode {
public:
    static constexpr int OutputPort = 0;
    static constexpr int EventsPort = 1;

    FieldEventNode();

    void OnPortPushed(const Platform::GraphPort& source, const Platform::GraphPort& target,
                      const Platform::PortValues& values) override;
    // Whether the field has been registered.
    bool IsRegistered(const std::shared_ptr<Field>& field) const;

protected:
    virtual void RegisterEvent(const std::shared_ptr<Field>& field) = 0;
    void PushOutput(const Platform::PortValues& values) const;

private:
    // Only grows.
    std::vector<std::weak_ptr<Field>> registeredField;
};

} // namespace KMatchThree::Core
