#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

namespace Platform {
class SceneObject;
}

// Swaps the sprite of a coloured content's body by colour ID: a chip whose colours are drawn as
// different pictures rather than one tinted picture. Sits beside the sprite renderer it changes.
namespace KMatchThree::Core {

class SetSpriteRepaint : public Platform::ComponentOf<SetSpriteRepaint> {
public:
    // The sprite asset names by colour ID.
    std::vector<std::string> sprites;

    // Every sprite repaint on the object and below it, inactive ones included, takes the colour.
    static void Repaint(const Platform::SceneObject& sceneObject, int colorID);
    // The sprite renderer of this object shows the sprite of the colour ID; an ID without a
    // sprite leaves it as it is.
    void SetColorID(int colorID);
    // The colour ID of the last repaint; -1 before the first.
    int ColorID() const { return lastColorID; }

    // The component's keys, then "sprites".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    int lastColorID = -1;
};

} // namespace KMatchThree::Core
