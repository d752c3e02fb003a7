#pragma once

#include "platform/TintRepaint.h"
#include "serialization/ISerializable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
class Sprite;
} // namespace Platform

// A repaint that swaps the sprite of its object by colour ID, for coloured content whose colours
// are different pictures rather than one tinted picture. It is a tint repaint, so both the
// framework's repaint and the effects' repaint find it. The sprite goes to the object's sprite
// renderer (and its sprite mask, when asked), or else to its UI image; an ID without an entry
// gives no sprite, which clears the picture.
namespace KMatchThree::Core {

class SetSpriteRepaint : public Platform::ComponentOf<SetSpriteRepaint, Platform::TintRepaint> {
public:
    // One picture of the list: the sprite asset shown for a colour ID.
    class SpriteInfo final : public Kovrel::Serialization::ISerializable {
    public:
        SpriteInfo() = default;
        SpriteInfo(int colorID, std::string sprite) : colorID(colorID), sprite(std::move(sprite)) {}
        int colorID = 0;
        std::string sprite;

        // "colorID", "sprite".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    std::vector<std::shared_ptr<SpriteInfo>> sprites;
    // Whether a sprite mask on the same object takes the sprite too.
    bool setSpriteMask = false;

    // Every sprite repaint on the object and below it, inactive ones included, takes the colour.
    static void Repaint(const Platform::SceneObject& sceneObject, int colorID);
    // Hands the colour's sprite to the setter; nothing without one.
    void SetColor(int colorID);
    // The sprite of the first entry with the colour ID; none when no entry has it (or its asset
    // is missing).
    std::shared_ptr<Platform::Sprite> GetSprite(int colorID) const;
    // Builds the setter from the components of the object; run when the object is made.
    void Initialize();
    // Whether the object has anything to show a sprite on.
    bool HasSetter() const { return static_cast<bool>(setSprite); }
    // The colour ID of the last repaint; -1 before the first.
    int ColorID() const { return lastColorID; }

    // The component's keys, then "sprites" and "setSpriteMask".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void Awake() override { Initialize(); }

private:
    std::function<void(const std::shared_ptr<Platform::Sprite>&)> setSprite;
    int lastColorID = -1;
};

} // namespace KMatchThree::Core
