#pragma once

#include "platform/Component.h"
#include "utility/Routine.h"

#include <memory>

namespace Platform {
class Sprite;
class SpriteRenderer;
} // namespace Platform

// The overlay sprite on a simple chip's body, on a child object with a sprite renderer: the chain
// and tap rule sets show and hide it. A change of sprite fades the shown one out and the wanted one
// in, at one opacity unit per second of unscaled engine time; a sprite wanted during a fade is
// picked up by the running fade. Fades advance once per frame: whoever runs frames calls AdvanceAll
// (after the engine time has advanced). Main thread only.
namespace KMatchThree::Core {

class ContentOverlay final : public Platform::ComponentOf<ContentOverlay> {
public:
    // The opacity of a shown overlay.
    float alpha = 0.5f;
    // The wanted sprite; none hides the overlay.
    std::shared_ptr<Platform::Sprite> sprite;

    ContentOverlay();
    // A copy for a copied body keeps the settings; nothing is wanted or fading on it.
    ContentOverlay(const ContentOverlay& other);
    ~ContentOverlay() override;

    // Steps the running fade of every live overlay once.
    static void AdvanceAll();

    // Sets the wanted sprite and starts a fade unless one runs. On an overlay that is not active
    // the sprite shows when it is enabled again.
    void SetOverlay(std::shared_ptr<Platform::Sprite> value);
    bool IsFading() const { return static_cast<bool>(spriteChanger); }

    // The component's keys, then "alpha".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // No fade; the wanted sprite shows at once (at alpha, or opacity 0 without one).
    void OnEnable() override;
    // Nothing wanted, no fade, opacity 0 and no sprite shown.
    void OnDisable() override;

private:
    std::shared_ptr<Platform::SpriteRenderer> Renderer() const;
    void Advance();
    // The fade is owned by the overlay and stepped only while the overlay lives.
    static Kovrel::Routine Fade(ContentOverlay* self);

    Kovrel::Routine spriteChanger;
};

} // namespace KMatchThree::Core
