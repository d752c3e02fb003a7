/*
 * Supplies candidate colours for one slot at a time, depending on the generation stage. The first
 * stage filters out colours that straight neighbours match, the even and odd stages draw a single
 * colour, and the final stage offers none. Draws come from the bake's own random source.
 */
#include "level/LazyColorBake.h"

#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

#include <algorithm>

namespace KMatchThree::Core {

std::vector<int> LazyColorBake::ColorGeneration(const std::vector<int>& possibleColors, const Nears& nears,
                                                GenerationType generation) {
    using Kovrel::Extensions::ExtensionsIEnumerator::GetRandom;
    switch (generation) {
    case GenerationType::AllUnkonwn: {
        std::vector<int> passing;
        // With candidates 1, 2, 3 and a straight neighbour matching 2, the result is 1, 3 in that
        // order.
        for (int color : possibleColors)
            if (!MatchesStraightNear(color, nears))
                passing.push_back(color);
        return passing;
    }
    case GenerationType::EvenSlots:
    case GenerationType::OddSlots: {
        if (!possibleColors.empty())
            return {GetRandom(possibleColors, &OwnRandom())};
        // Duplicates are removed before the draw, so a colour found on three sides is no likelier
        // than one found on a single side.
        std::vector<ItemColorInfo> distinct;
        for (auto& [side, color] : nears)
            if (std::find(distinct.begin(), distinct.end(), color) == distinct.end())
                distinct.push_back(color);
        // No neighbours draws nothing and gives the placeholder colour, which is not Known.
        ItemColorInfo picked = GetRandom(distinct, &OwnRandom());
        if (picked.type == ItemColor::Known)
            return {picked.ID};
        return {};
    }
    case GenerationType::EvenFinal:
        break;
    }
    return {};
}

} // namespace KMatchThree::Core
