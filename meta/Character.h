#pragma once

#include "meta/DialoguePuppet.h"

#include <memory>
#include <string>

namespace Platform {
class SceneObject;
}

// A character puppet of a dialogue: an instance of a character template of the asset catalogue,
// attached to one of the screen's character places while it is on screen. Its template names who
// it is and the point of its body that speech bubbles point at.
namespace Kovrel::Dialogues {

class Character final : public Platform::ComponentOf<Character, DialoguePuppet> {
public:
    // Who the character is: showing the same one again on its place swaps it without animation.
    std::string characterID;
    // The path of the object under the body that bubbles point at; empty for none.
    std::string speachSource;

    // The place it is attached to; none while free.
    std::shared_ptr<Platform::SceneObject> Parent() const { return parent.lock(); }
    // The point the bubble's arrow points at; none when the body has no such object.
    std::shared_ptr<Platform::SceneObject> SpeachSource() const;

    // Attaches the body to the place, at the place's origin with no rotation and scale one.
    void Link(const std::shared_ptr<Platform::SceneObject>& place);

    void Rollout() override { parent.reset(); }

    // The component's keys, then "characterID", "speachSource".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    std::weak_ptr<Platform::SceneObject> parent;
};

} // namespace Kovrel::Dialogues
