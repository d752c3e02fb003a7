#pragma once

#include "board/ISlotsBody.h"
#include "platform/EntityBody.h"
#include "platform/PooledBody.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"
#include "utility/Routine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class ClipPlayer;
class SpriteRenderer;
} // namespace Platform

// The body of the slot map, the field's ground: the rounded plate under the board (a slot
// renderer) and one background sprite per slot in a chequer of two colours. The slot map
// rebuilds it from its cells at every bake and shows or hides it with the field. Slot sprites are
// kept in a pool and reused by index: a rebuild makes copies of the template's slot sprite only
// when the board has more cells than ever before, and deactivates the surplus. Show and Hide play
// the body's "Show" and "Hide" clips and, when the slot sprite has them, the sprites' own; they
// do not nest (one started while the other runs ends at once), and a rebuild asked for while
// either runs is held (the last one wins) until the next Show has ended.
//
// The template names its parts by child path from the body's root ("" for the root itself):
// "slotRenderer" for the object with the plate's slot renderer, "slotBackground" for the object
// with the slot sprite; a part left unnamed, or naming nothing, is absent.
namespace KMatchThree::Core {

class SlotRenderer;

class SlotsBody final : public Platform::ComponentOf<SlotsBody, Platform::EntityBody>,
                        public Platform::IPooledBody,
                        public ISlotsBody {
public:
    std::optional<std::string> slotRendererPath;
    std::optional<std::string> slotBackgroundPath;
    // Slots whose x + y is odd, and even.
    Platform::Color oddSlotColor{0.23f, 0.38f, 1, 1};
    Platform::Color evenSlotColor{0.23f, 0.32f, 0.55f, 1};

    // The parts the paths name, the body's own clip player, and whether the slot sprites animate;
    // taken at initialisation.
    std::shared_ptr<SlotRenderer> slotRenderer;
    std::shared_ptr<Platform::SpriteRenderer> slotBackground;

    SlotsBody() = default;
    // A copy keeps the settings; it takes its parts from its own body when it is initialised.
    SlotsBody(const SlotsBody& other);

    // Takes the parts, the clip player and whether the slot sprites have a "Show" clip. Runs when
    // the body becomes live.
    void Initialize();

    // Shows the plate and a slot sprite for exactly these cells, in their order; while Show or
    // Hide runs the request is held instead.
    void Rebuild(std::vector<Platform::GridPoint> cells) override;
    Kovrel::Routine Show() override;
    Kovrel::Routine Hide() override;
    std::shared_ptr<IFieldAreaRenderer> FieldAreaRenderer() const override;

    // Back to the pool's state: a running Show or Hide stops where it is, nothing is held, and
    // the body is rebuilt empty.
    void Rollout() override;
    bool IsPooled() const override { return true; }

    // While Show or Hide runs.
    bool IsAnimating() const { return animate; }
    bool AnimatesSlots() const { return animateSlots; }
    const std::shared_ptr<Platform::ClipPlayer>& Animator() const { return animator; }
    // The pool of slot sprites, by index.
    const std::vector<std::shared_ptr<Platform::SpriteRenderer>>& Slots() const { return slots; }
    // The cells held back by a running animation; none.
    const std::optional<std::vector<Platform::GridPoint>>& RebuildRequest() const { return rebuildRequest; }

    // The body's keys, then "slotRenderer", "slotBackground", "oddSlotColor", "evenSlotColor".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void Awake() override { Initialize(); }

private:
    // Lives as long as one Show or Hide: its end, or its stop, ends the animation, unless the
    // body was rolled out meanwhile.
    class AnimationRun;

    static Kovrel::Routine ShowOf(std::shared_ptr<SlotsBody> self);
    static Kovrel::Routine HideOf(std::shared_ptr<SlotsBody> self);
    // Plays the clip on every active slot sprite and waits for the last of them in list order.
    static Kovrel::Routine PlaySlots(std::shared_ptr<SlotsBody> self, std::string clip);
    std::shared_ptr<Platform::SpriteRenderer> TakeSprite(std::size_t index);
    std::vector<std::shared_ptr<Platform::SpriteRenderer>> ActiveSprites() const;

    std::shared_ptr<Platform::ClipPlayer> animator;
    bool animateSlots = false;
    bool animate = false;
    // Counts roll-outs, so an animation that outlives one leaves the body alone.
    std::uint64_t generation = 0;
    std::vector<std::shared_ptr<Platform::SpriteRenderer>> slots;
    std::optional<std::vector<Platform::GridPoint>> rebuildRequest;
};

} // namespace KMatchThree::Core
