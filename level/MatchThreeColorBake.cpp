#include "level/MatchThreeColorBake.h"

#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

namespace KMatchThree::Core {

std::vector<int> MatchThreeColorBake::ColorGeneration(const std::vector<int>& possibleColors,
                                                      const Nears& nears, GenerationType generation) {
    std::vector<int> passing;
    for (int color : possibleColors)
        if (!MatchesStraightNear(color, nears))
            passing.push_back(color);
    if (generation == GenerationType::AllUnkonwn || generation == GenerationType::EvenFinal)
        return passing;
    // Boxed in on every side: an equal neighbour is the lesser evil than no colour.
    const std::vector<int>& pool = passing.empty() ? possibleColors : passing;
    if (pool.empty())
        return {};
    return {Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(pool, &OwnRandom())};
}

} // namespace KMatchThree::Core
