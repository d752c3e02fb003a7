/*
 * Fades a child renderer from the sprite it shows to the sprite that is wanted. SetOverlay only
 * records the wish and starts a routine if none runs; the routine compares the renderer with that
 * wish again on each step. Live overlays register themselves by address in one shared list, which
 * AdvanceAll walks to step the fades. Enabling and disabling bypass the fade and set the renderer
 * directly.
 */
#include "board/ContentOverlay.h"

#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KMath.h"

#include <algorithm>
#include <vector>

namespace KMatchThree::Core {

namespace {

// Allocated once and not freed, so an overlay destroyed during program exit can still remove
// itself from the list.
std::vector<ContentOverlay*>& Overlays() {
    static auto* overlays = new std::vector<ContentOverlay*>();
    return *overlays;
}

float Opacity(const Platform::SpriteRenderer& renderer) { return renderer.GetColor().a; }

void SetOpacity(Platform::SpriteRenderer& renderer, float value) {
    auto color = renderer.GetColor();
    color.a = value;
    renderer.SetColor(color);
}

// One unit of opacity per second of unscaled engine time.
float FadeStep() { return Platform::EngineTime::Current().UnscaledDeltaTime(); }

} // namespace

ContentOverlay::ContentOverlay() { Overlays().push_back(this); }

// The wanted sprite and the routine are left at their defaults, because the source's routine works
// on the source. The copy has its own address and must register itself.
ContentOverlay::ContentOverlay(const ContentOverlay& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf<ContentOverlay>(other),
      alpha(other.alpha) {
    Overlays().push_back(this);
}

ContentOverlay::~ContentOverlay() { std::erase(Overlays(), this); }

void ContentOverlay::AdvanceAll() {
    // Held for the whole pass: a fade may destroy bodies.
    std::vector<std::shared_ptr<ContentOverlay>> live;
    // Collected before any step, since stepping may create or destroy overlays and so change the
    // list being walked. An overlay without a living shared owner gives no lock and is skipped.
    for (ContentOverlay* overlay : Overlays())
        if (overlay->IsFading())
            if (auto held = overlay->weak_from_this().lock())
                live.push_back(std::static_pointer_cast<ContentOverlay>(held));
    for (auto& overlay : live)
        overlay->Advance();
}

void ContentOverlay::Advance() {
    if (!spriteChanger || !IsActiveAndEnabled())
        return;
    // Clearing the finished routine turns IsFading false, which lets the next SetOverlay start a
    // new one.
    if (!spriteChanger.Step())
        spriteChanger = Kovrel::Routine();
}

std::shared_ptr<Platform::SpriteRenderer> ContentOverlay::Renderer() const {
    auto object = Owner();
    return object ? object->GetComponent<Platform::SpriteRenderer>() : nullptr;
}

void ContentOverlay::SetOverlay(std::shared_ptr<Platform::Sprite> value) {
    sprite = std::move(value);
    if (!spriteChanger && IsActiveAndEnabled())
        spriteChanger = Fade(this);
}

void ContentOverlay::OnEnable() {
    spriteChanger = Kovrel::Routine();
    if (auto renderer = Renderer()) {
        renderer->SetSprite(sprite);
        SetOpacity(*renderer, sprite ? alpha : 0.0f);
    }
}

void ContentOverlay::OnDisable() {
    // The wish is dropped too, so enabling again shows nothing unless SetOverlay was called in
    // between.
    sprite = nullptr;
    spriteChanger = Kovrel::Routine();
    if (auto renderer = Renderer()) {
        SetOpacity(*renderer, 0);
        renderer->SetSprite(nullptr);
    }
}

Kovrel::Routine ContentOverlay::Fade(ContentOverlay* self) {
    auto renderer = self->Renderer();
    if (!renderer)
        co_return;
    // An invisible or empty renderer has nothing to fade out, so it is brought to one starting
    // state and the fade-in can begin at once.
    if (Opacity(*renderer) == 0 || !renderer->GetSprite()) {
        SetOpacity(*renderer, 0);
        renderer->SetSprite(nullptr);
    }
    // With alpha 0.5 and a step of 0.25, a swap takes two frames down to 0 and two up to 0.5. If
    // the wish returns to the shown sprite on the way down, the inner loop ends early and the
    // opacity climbs again from where it stands.
    while (renderer->GetSprite() != self->sprite) {
        while (Opacity(*renderer) > 0 && renderer->GetSprite() != self->sprite) {
            SetOpacity(*renderer, Kovrel::KMath::MoveTowards(Opacity(*renderer), 0, FadeStep()));
            co_yield Kovrel::NextFrame{};
        }
        renderer->SetSprite(self->sprite);
        if (!self->sprite)
            continue;
        // The exact comparison relies on MoveTowards stopping on the target itself. A new wish
        // ends this loop, and the outer one fades out from the opacity reached.
        while (Opacity(*renderer) != self->alpha && renderer->GetSprite() == self->sprite) {
            SetOpacity(*renderer, Kovrel::KMath::MoveTowards(Opacity(*renderer), self->alpha, FadeStep()));
            co_yield Kovrel::NextFrame{};
        }
    }
}

void ContentOverlay::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("alpha", alpha);
}

void ContentOverlay::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("alpha", alpha);
}

} // namespace KMatchThree::Core
