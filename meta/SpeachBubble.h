#pragma once

#include "meta/DialoguePuppet.h"
#include "utility/Routine.h"
#include "utility/Vector.h"

#include <memory>
#include <string>

namespace Platform {
class ClipPlayer;
class SceneObject;
class TextLabel;
class UIRect;
} // namespace Platform

// The speech bubble of a dialogue: the spoken line in its label and, when the template has one,
// an arrow from the bubble to the speaking character. The dialogue moves the arrow every frame;
// the bubble's own clips ("Show", "Hide") play it in and out.
namespace Kovrel::Dialogues {

class Character;

class SpeachBubble final : public Platform::ComponentOf<SpeachBubble, DialoguePuppet> {
public:
    // The template every bubble is made from.
    inline static const std::string DefaultTemplate = "Dialogue.SpeachBubble";
    // An arrow shorter than this is hidden.
    static constexpr float MinArrowLength = 0.1f;

    // Paths under the body of the label and of the arrow's layout rectangle; empty for none.
    std::string label;
    std::string arrow;
    // The length taken off the arrow, in the arrow's units (the bubble's own reach).
    float arrowOffset = 10;
    // The speaker the arrow points at; none.
    std::shared_ptr<Character> character;

    std::shared_ptr<Platform::TextLabel> Label() const { return labelText; }
    std::shared_ptr<Platform::UIRect> Arrow() const { return arrowRect; }
    std::shared_ptr<Platform::ClipPlayer> Animator() const { return animator; }

    // Attaches the bubble to its place and stretches its rectangle over the place's.
    void Link(const std::shared_ptr<Platform::SceneObject>& place);
    void SetText(const std::string& text);
    // Plays "Show" to its end; one frame without a clip player.
    Kovrel::Routine Show();
    // Lets go of the speaker, plays "Hide" to its end (one frame without a clip player) and is
    // killed. Nothing for a bubble killed already.
    Kovrel::Routine Hide();

    // Points the arrow at the speaker's speech source; hides it when there is nothing to point at.
    void UpdateArrow();
    // Points the arrow along the world direction from the arrow to its target: its length is the
    // distance in the arrow's units (its world scale along z) less the offset; shown above 0.1,
    // else hidden. An arrow whose world z scale is 0 or less has no length and is hidden.
    void ApplyDirection(Platform::Vector3 direction);
    // The direction's angle in the screen plane, in degrees.
    static float GetArrowAngle(Platform::Vector3 direction);

    // Forgets the speaker and hides the arrow.
    void Rollout() override;

    // The component's keys, then "label", "arrow", "arrowOffset".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // Finds the label, the arrow and the bubble's own clip player.
    void Awake() override;

private:
    static Kovrel::Routine Showing(std::shared_ptr<SpeachBubble> self);
    static Kovrel::Routine Hiding(std::shared_ptr<SpeachBubble> self);

    std::shared_ptr<Platform::TextLabel> labelText;
    std::shared_ptr<Platform::UIRect> arrowRect;
    std::shared_ptr<Platform::ClipPlayer> animator;
};

} // namespace Kovrel::Dialogues
