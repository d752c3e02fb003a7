/*
 * Lays out one tinted background sprite per field cell, hands the same cells to the plate
 * renderer, and plays the show and hide clips over both. Initialize has to run first, since it
 * turns the stored paths into the components that the rest uses. Rebuild places the sprites,
 * taking them from a list that grows by copying the background and is kept for reuse. Show and
 * Hide are coroutines that share the animate flag with Rebuild, which puts its cells aside while
 * the flag is set. Rollout cancels runs in progress by raising generation.
 */
#include "presentation/SlotsBody.h"

#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "presentation/SlotRenderer.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {

std::shared_ptr<Platform::ClipPlayer> PlayerOf(const Platform::SpriteRenderer& sprite) {
    auto object = sprite.Owner();
    return object ? object->GetComponent<Platform::ClipPlayer>() : nullptr;
}

// No path gives null, an empty path gives the root itself, and any other path is looked up below
// the root.
std::shared_ptr<Platform::SceneObject> PartOf(const Platform::SceneObject& root, const std::optional<std::string>& path) {
    if (!path)
        return nullptr;
    if (path->empty())
        return std::const_pointer_cast<Platform::SceneObject>(
            std::static_pointer_cast<const Platform::SceneObject>(root.shared_from_this()));
    return root.Find(*path);
}

} // namespace

// Holds animate for the length of one Show or Hide. The destructor clears it on each way out,
// including the destruction of a suspended coroutine, but a stale run must not clear a flag that a
// newer run may have set.
class SlotsBody::AnimationRun {
public:
    explicit AnimationRun(std::shared_ptr<SlotsBody> body) : body(std::move(body)), generation(this->body->generation) {
        this->body->animate = true;
    }
    ~AnimationRun() {
        if (Current())
            body->animate = false;
    }
    AnimationRun(const AnimationRun&) = delete;
    AnimationRun& operator=(const AnimationRun&) = delete;

    // False once the body was rolled out: the run then leaves it alone.
    bool Current() const { return body->generation == generation; }

private:
    std::shared_ptr<SlotsBody> body;
    std::uint64_t generation;
};

// Copies settings only: the sprites and found components belong to the source's objects, so the
// copy needs its own Initialize.
SlotsBody::SlotsBody(const SlotsBody& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf<SlotsBody, Platform::EntityBody>(other),
      Platform::IPooledBody(), ISlotsBody(), slotRendererPath(other.slotRendererPath),
      slotBackgroundPath(other.slotBackgroundPath), oddSlotColor(other.oddSlotColor), evenSlotColor(other.evenSlotColor) {}

void SlotsBody::Initialize() {
    auto root = Owner();
    if (!root)
        return;
    auto plate = PartOf(*root, slotRendererPath);
    slotRenderer = plate ? plate->GetComponent<SlotRenderer>() : nullptr;
    auto background = PartOf(*root, slotBackgroundPath);
    slotBackground = background ? background->GetComponent<Platform::SpriteRenderer>() : nullptr;
    animator = root->GetComponent<Platform::ClipPlayer>();
    auto player = slotBackground ? PlayerOf(*slotBackground) : nullptr;
    // This one flag, taken from the "Show" clip, also decides whether HideOf plays the sprites.
    animateSlots = player && player->HasClip("Show");
}

void SlotsBody::Rebuild(std::vector<Platform::GridPoint> cells) {
    if (animate) {
        // A later request replaces an earlier one, so only the newest cells are kept.
        rebuildRequest = std::move(cells);
        return;
    }
    rebuildRequest.reset();
    if (slotRenderer)
        slotRenderer->RebuildImmediate(cells);
    if (!slotBackground)
        return;
    // Only the sprites beyond the cells go out: the others are placed again below, so a bake of
    // an unchanged board changes nothing on screen.
    for (std::size_t i = cells.size(); i < slots.size(); ++i)
        if (auto object = slots[i]->Owner())
            object->SetActive(false);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto sprite = TakeSprite(i);
        if (!sprite)
            return;
        Platform::GridPoint cell = cells[i];
        // Checkerboard by parity: (1, 2) sums to 3 and is odd. A negative odd sum leaves -1, which
        // is also not 0, so the pattern holds across zero.
        sprite->SetColor((cell.x + cell.y) % 2 == 0 ? evenSlotColor : oddSlotColor);
        // The half step centres the sprite in its cell: x = 2 lands at 2.5 slot sizes.
        sprite->Owner()->SetLocalPosition({(static_cast<float>(cell.x) + 0.5f) * SlotRenderer::SlotSize,
                                           (static_cast<float>(cell.y) + 0.5f) * SlotRenderer::SlotSize, 0});
    }
}

// Needs slotBackground to be set. Entry 0 is the background itself and the rest are copies: asking
// for index 2 on an empty list adds the background, then copies ending in "_1" and "_2". Null
// makes Rebuild stop placing.
std::shared_ptr<Platform::SpriteRenderer> SlotsBody::TakeSprite(std::size_t index) {
    if (slots.empty())
        slots.push_back(slotBackground);
    auto original = slotBackground->Owner();
    while (index >= slots.size() && original) {
        auto copy = Platform::SceneObject::Instantiate(*original, original->Parent());
        copy->SetName(original->Name() + "_" + std::to_string(slots.size()));
        auto sprite = copy->GetComponent<Platform::SpriteRenderer>();
        if (!sprite)
            return nullptr;
        slots.push_back(sprite);
    }
    if (index >= slots.size())
        return nullptr;
    auto object = slots[index]->Owner();
    if (!object || object->IsDestroyed())
        return nullptr;
    object->SetActive(true);
    object->ResetLocal();
    return slots[index];
}

std::vector<std::shared_ptr<Platform::SpriteRenderer>> SlotsBody::ActiveSprites() const {
    std::vector<std::shared_ptr<Platform::SpriteRenderer>> active;
    for (auto& sprite : slots)
        if (auto object = sprite->Owner(); object && !object->IsDestroyed() && object->ActiveSelf())
            active.push_back(sprite);
    return active;
}

std::shared_ptr<IFieldAreaRenderer> SlotsBody::FieldAreaRenderer() const { return slotRenderer; }

Kovrel::Routine SlotsBody::Show() { return ShowOf(std::static_pointer_cast<SlotsBody>(shared_from_this())); }
Kovrel::Routine SlotsBody::Hide() { return HideOf(std::static_pointer_cast<SlotsBody>(shared_from_this())); }

// The shared pointer is a by-value parameter, so the coroutine keeps the body alive while
// suspended. A call during another run ends at once.
Kovrel::Routine SlotsBody::ShowOf(std::shared_ptr<SlotsBody> self) {
    if (self->animate)
        co_return;
    AnimationRun run(self);
    // Puts the sprites on their first frame before the body's own clip starts, as their clips play
    // only after it.
    for (auto& sprite : self->ActiveSprites())
        if (auto player = PlayerOf(*sprite))
            player->ShowFirstFrame("Show");
    if (self->animator)
        co_yield self->animator->PlayAndWait("Show");
    // Rollout may have happened during the wait, so the run is checked again after each one.
    if (!run.Current())
        co_return;
    if (self->animateSlots)
        co_yield PlaySlots(self, "Show");
    if (!run.Current())
        co_return;
    // Must be cleared before the call below, or Rebuild would only store the cells again.
    self->animate = false;
    if (self->rebuildRequest) {
        auto cells = std::move(*self->rebuildRequest);
        self->Rebuild(std::move(cells));
    }
}

// Runs in the reverse order of ShowOf: sprites first, then the body's clip.
Kovrel::Routine SlotsBody::HideOf(std::shared_ptr<SlotsBody> self) {
    if (self->animate)
        co_return;
    AnimationRun run(self);
    if (self->animateSlots)
        co_yield PlaySlots(self, "Hide");
    if (!run.Current())
        co_return;
    if (self->animator)
        co_yield self->animator->PlayAndWait("Hide");
}

// Starts the clip on all active sprites together but waits only for the last player started, which
// relies on the clips being equally long. With no player it ends without waiting.
Kovrel::Routine SlotsBody::PlaySlots(std::shared_ptr<SlotsBody> self, std::string clip) {
    std::shared_ptr<Platform::ClipPlayer> last;
    for (auto& sprite : self->ActiveSprites())
        if (auto player = PlayerOf(*sprite)) {
            player->Play(clip);
            last = player;
        }
    if (last)
        co_yield last->WaitWhilePlaying();
}

void SlotsBody::Rollout() {
    // Raised first, so that a suspended run finds itself stale when it resumes or is destroyed.
    ++generation;
    for (auto& sprite : slots)
        if (auto player = PlayerOf(*sprite))
            player->Stop();
    if (animator)
        animator->Stop();
    animate = false;
    rebuildRequest.reset();
    // With animate already false this takes effect at once: the sprites are switched off but stay
    // in the list for the next Rebuild.
    Rebuild({});
}

void SlotsBody::Serialize(Kovrel::Serialization::Writer& writer) const {
    EntityBody::Serialize(writer);
    writer.Write("slotRenderer", slotRendererPath);
    writer.Write("slotBackground", slotBackgroundPath);
    writer.Write("oddSlotColor", oddSlotColor);
    writer.Write("evenSlotColor", evenSlotColor);
}

// Restores paths and colours only; the components are found again by Initialize.
void SlotsBody::Deserialize(Kovrel::Serialization::Reader& reader) {
    EntityBody::Deserialize(reader);
    reader.Read("slotRenderer", slotRendererPath);
    reader.Read("slotBackground", slotBackgroundPath);
    reader.Read("oddSlotColor", oddSlotColor);
    reader.Read("evenSlotColor", evenSlotColor);
}

} // namespace KMatchThree::Core
