#pragma once

#include "platform/Component.h"

#include <memory>

// A scene behaviour that belongs to a space's context, so that the space's entities can find it
// by kind (a camera rig, a UI area, a list). It joins the context it is given while it is enabled.
namespace Platform {

class SpaceContext;

class ContextBehaviour : public Component {
public:
    std::shared_ptr<SpaceContext> Context() const { return context.lock(); }
    // Joins `value` (leaving the previous context); none leaves it.
    void SetContext(const std::shared_ptr<SpaceContext>& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<SpaceContext> context;
};

} // namespace Platform
