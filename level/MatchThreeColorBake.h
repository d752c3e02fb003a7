#pragma once

#include "board/ColorBake.h"

// The colour bake of the swap rule set: it keeps equal colours apart on the straight sides, so
// that a new board offers no ready-made line. MatchThreeGameplay makes it.
namespace KMatchThree::Core {

class MatchThreeColorBake : public ColorBake {
public:
    // Filtering (AllUnkonwn, EvenFinal): the candidates, in order, that no straight neighbour
    // matches, possibly none. Choosing (EvenSlots, OddSlots): one colour drawn from the
    // candidates that do not match the neighbours on both sides of a straight pair (Left and
    // Right, or Top and Bottom), or from all of them when none is left.
    std::vector<int> ColorGeneration(const std::vector<int>& possibleColors, const Nears& nears,
                                     GenerationType generation) override;
};

} // namespace KMatchThree::Core
