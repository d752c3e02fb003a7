#pragma once

#include "board/ColorBake.h"

// The light colour bake of the chain and tap rule sets, where equal neighbours do no harm: it
// only keeps placeholders off the colours that the design fixed beside them, and leaves the
// final pass to chance. MatchChainGameplay and MatchClickGameplay make it.
namespace KMatchThree::Core {

class LazyColorBake : public ColorBake {
public:
    // AllUnkonwn: the candidates, in order, that no straight neighbour matches, possibly none.
    // EvenSlots, OddSlots: one candidate drawn at random; with no candidates, one of the distinct
    // neighbour colours drawn at random, given only when it is Known. EvenFinal: none, so the
    // final pass gives each slot a random possible colour.
    std::vector<int> ColorGeneration(const std::vector<int>& possibleColors, const Nears& nears,
                                     GenerationType generation) override;
};

} // namespace KMatchThree::Core
