#pragma once

#include "platform/Component.h"
#include "utility/Color.h"

// Recolours a body by colour. Tint walks a body and asks every repaint component on it and
// under it (inactive ones included) to take the colour; this base sets it as the colour of the
// renderers on its own object. Game kinds override Repaint (a sprite swapped by colour ID).
namespace Platform {

class SceneObject;

class TintRepaint : public ComponentOf<TintRepaint> {
public:
    static void Tint(const SceneObject& body, Color color);

    virtual void Repaint(Color color);
    // The colour of the last repaint; white before the first.
    Color LastColor() const { return lastColor; }

private:
    Color lastColor = Color::White();
};

} // namespace Platform
