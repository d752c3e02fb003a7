#pragma once

#include "board/LevelContent.h"
#include "level/ISlotRatingProvider.h"
#include "utility/Event.h"
#include "utility/Vector.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kovrel {
class KRandom;
}

// The field's shared rating of the slots that jumping bombs may land on: the sum of every slot
// rating provider of the field's context (this rating, which prefers other bombs and refuses
// jumping bombs, empty slots and what was made in the current match cycle, and the goals that
// want something there), with the slots that flights are heading for marked busy, so that
// flights in the air at once never pick the same slot. One per field context, made by the first
// jumping bomb or mix.
namespace KMatchThree::Core {

class Slot;
class SlotContent;

class SlotRating final : public LevelContent, public ISlotRatingProvider {
public:
    static constexpr int Refused = -9999;

    // The rating of the context, made and added to its field when there is none.
    static std::shared_ptr<SlotRating> CreateOrFind(const std::shared_ptr<Platform::SpaceContext>& context);

    // Rates every visible slot of the field anew, with the gameplay's match date; nothing
    // without a gameplay.
    void Refresh();
    // This rating's own share (Refused, 1 for another bomb, 0 otherwise).
    int RateSlot(const std::shared_ptr<Slot>& slot) override;
    // The free slots of the highest rating, in rating order; none when every rated slot is busy.
    std::vector<std::shared_ptr<Slot>> GetTopRated() const;
    void SetBusy(const std::shared_ptr<Slot>& slot, bool isBusy);
    bool IsBusy(const std::shared_ptr<Slot>& slot) const;
    std::optional<int> TryToRate(const std::shared_ptr<Slot>& slot) const;

    const std::vector<std::pair<std::shared_ptr<Slot>, int>>& Ratings() const { return rating; }
    int lastMatchDate = -1;

    // Placement listens for contents starting to be destroyed, whose slots leave the rating.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;

private:
    std::vector<std::pair<std::shared_ptr<Slot>, int>> rating;
    std::vector<std::shared_ptr<Slot>> busySlots;
    std::optional<Kovrel::EventToken> destroyingToken;
};

// One jump's target: chosen from the shared rating with the owner's generator, marked busy while
// the flight heads for it, and followed through its content, which the flight asks for as its
// target point. A target whose content goes is chosen again.
class JumpTarget final {
public:
    JumpTarget(std::shared_ptr<SlotRating> rating, std::shared_ptr<Kovrel::KRandom> random)
        : rating(std::move(rating)), random(std::move(random)) {}

    std::shared_ptr<SlotRating> rating;
    std::shared_ptr<Kovrel::KRandom> random;
    std::shared_ptr<Slot> target;
    std::shared_ptr<SlotContent> tracked;

    // Refreshes the rating, frees the old target and draws a new one among the top rated.
    void Choose();
    void Free();
    // The tracked content's position while it lasts; otherwise a new choice's, the last tracked
    // content's when none was found, or (0, 0) when nothing was ever tracked.
    Platform::Vector2 Point();
};

} // namespace KMatchThree::Core
