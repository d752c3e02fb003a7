#pragma once

#include "platform/RoutineScheduler.h"
#include "platform/SpaceEntity.h"

#include <memory>
#include <vector>

// Moves the UI areas that frame the field ("FieldRect", each with a RectBlend) between their
// normal layout and a message layout while any message (a dialogue, a slot booster's prompt) is
// registered. The blend runs on the puzzle space's scheduler at a third of a second of real time
// for a full change and holds a page animation token while it moves; the token is the routine's,
// so a space destroyed mid-blend lets it go. It starts in the message layout, so the areas move to
// their normal layout when a level opens.
namespace KMatchThree::Core {

class FieldRectController final : public Platform::SpaceEntity {
public:
    // The ID of the framing areas.
    inline static const char* const AreaID = "FieldRect";

    // Blend position: 0 normal layout, 1 message layout.
    float currentRectTime = 1;

    // Registers (true) or removes (false) a message owner; a change of the registration starts
    // the blend.
    void SetMessageState(const void* message, bool state);
    bool HasMessage(const void* message) const;
    bool IsAnimating() const;
    // Starts the blend unless it runs.
    void Refresh();

    void OnAddToSpace(Platform::PlaySpace& space) override;

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}

private:
    static Kovrel::Routine Blend(std::shared_ptr<FieldRectController> self);

    std::vector<const void*> messages;
    Platform::RoutineHandle animation;
    bool animating = false;
};

} // namespace KMatchThree::Core
