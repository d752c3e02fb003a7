/*
 * Passes a colour to each repaint component of a body, whose base version remembers it even
 * without an owner and then colours the owner's own renderers.
 */
#include "platform/TintRepaint.h"

#include "platform/Renderer.h"
#include "platform/SceneObject.h"

namespace Platform {

void TintRepaint::Tint(const SceneObject& body, Color color) {
    for (auto& repaint : body.GetComponentsInChildren<TintRepaint>(true))
        repaint->Repaint(color);
}

void TintRepaint::Repaint(Color color) {
    lastColor = color;
    if (auto object = Owner())
        for (auto& renderer : object->GetComponents<Renderer>())
            renderer->SetColor(color);
}

} // namespace Platform
