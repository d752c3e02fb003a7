#pragma once

#include "utility/Object.h"

#include <memory>
#include <vector>

namespace Platform {
class SpaceContext;
}

// The record of one hit over a group of slots: the slots in the order given, why they are hit,
// and what drives the hit (none unless the driver sets itself). Made by the field code that hits
// (rule sets, bombs, boosters, ingredients), which then hands it to the slots or contents it
// hits. Making one announces it through the field's onHit, so every listener sees it before the
// first slot is hit; there is no way to make one without that.
namespace KMatchThree::Core {

class Slot;

enum class HitReason { Unknown = 0, Matching = 1, BombExplosion = 2, Reaction = 3, Player = 4 };

class HitContext final {
    struct Announced {};

public:
    using Group = std::vector<std::shared_ptr<Slot>>;

    // `context` is a field context with its LevelEvents argument. A group given as a shared array
    // is held as that very array; one given by value is held as a copy.
    static std::shared_ptr<HitContext> Create(Platform::SpaceContext& context, std::shared_ptr<Group> group,
                                              HitReason reason);
    static std::shared_ptr<HitContext> Create(Platform::SpaceContext& context, Group group, HitReason reason);
    static std::shared_ptr<HitContext> Create(Platform::SpaceContext& context, const std::shared_ptr<Slot>& slot,
                                              HitReason reason);
    // Only Create can name the tag, so no record skips the announcement.
    HitContext(Announced, std::shared_ptr<Group> group, HitReason reason) : reason(reason), slots(std::move(group)) {}

    const std::shared_ptr<Group>& group() const { return slots; }
    HitReason reason = HitReason::Unknown;
    // What drives the hit (a lined bomb sets itself, and lined bombs ask for it); none by default.
    // Held weakly: the driver keeps its own record.
    std::weak_ptr<Kovrel::Object> driver;

private:
    std::shared_ptr<Group> slots;
};

} // namespace KMatchThree::Core
