#pragma once

#include "board/ItemColorInfo.h"
#include "utility/GridPoint.h"

#include <memory>
#include <vector>

namespace Platform {
class SpaceContext;
}

// One match that the swap rule set resolved, as the level events hand it to their listeners
// (onMatchSoultion): the matched contents, their colour, the shape, and the bomb the match became
// with the slot it went to. The rule set's own solution (MatchThreeGameplay::Solution) derives
// from it and adds the bomb placement; goals only read these fields.
namespace KMatchThree::Core {

class Chip;
class Slot;
class SlotContent;

class MatchSolution {
public:
    // The shape flags of a match.
    enum class Type { None = 0, Horizontal = 2, Vertical = 4, Cross = 6, Square = 8 };

    // The contents without repeats, each at its first occurrence.
    MatchSolution(const std::vector<std::shared_ptr<SlotContent>>& contents,
                  std::shared_ptr<Platform::SpaceContext> context);
    virtual ~MatchSolution() = default;

    // The number of contents when the match was found.
    int potential = 0;
    ItemColorInfo colorInfo = ItemColorInfo::None;
    std::vector<std::shared_ptr<SlotContent>> contents;
    // The prototype of the bomb the match becomes, and the slot that receives it (where the match
    // is centred); set by the matching pass.
    std::shared_ptr<Chip> bomb;
    std::shared_ptr<Slot> bombSlot;
    // The coordinate of the slot from which the match was seen.
    Platform::GridPoint center;
    Type type = Type::None;
    // The gameplay's context (the field's).
    std::shared_ptr<Platform::SpaceContext> context;

    int count() const { return static_cast<int>(contents.size()); }
    bool Has(Type flag) const { return (static_cast<int>(type) & static_cast<int>(flag)) == static_cast<int>(flag); }
};

constexpr MatchSolution::Type operator|(MatchSolution::Type a, MatchSolution::Type b) {
    return static_cast<MatchSolution::Type>(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace KMatchThree::Core
