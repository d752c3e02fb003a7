#include "level/MatchThreeColorBake.h"

#include "platform/SideFlags.h"
#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

namespace KMatchThree::Core {

namespace {

// A candidate is boxed in when a straight side and its opposite side both hold a neighbour of
// that colour (Left and Right, or Top and Bottom): choosing it there would close a line of three.
bool BoxedIn(int color, const ColorBake::Nears& nears) {
    using Platform::SideFlags;
    for (SideFlags side : {SideFlags::Right, SideFlags::Top}) {
        const ItemColorInfo* here = nears.Find(side);
        const ItemColorInfo* there = nears.Find(Platform::Sides::Mirror(side));
        if (here && there && here->IsMatchWith(color) && there->IsMatchWith(color))
            return true;
    }
    return false;
}

} // namespace

std::vector<int> MatchThreeColorBake::ColorGeneration(const std::vector<int>& possibleColors,
                                                      const Nears& nears, GenerationType generation) {
    switch (generation) {
    case GenerationType::AllUnkonwn:
    case GenerationType::EvenFinal: {
        std::vector<int> passing;
        for (int color : possibleColors)
            if (!MatchesStraightNear(color, nears))
                passing.push_back(color);
        return passing;
    }
    case GenerationType::EvenSlots:
    case GenerationType::OddSlots: {
        std::vector<int> surviving;
        for (int color : possibleColors)
            if (!BoxedIn(color, nears))
                surviving.push_back(color);
        // Boxed in with every candidate: an equal neighbour pair is the lesser evil than no colour.
        const std::vector<int>& pool = surviving.empty() ? possibleColors : surviving;
        if (pool.empty())
            return {};
        return {Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(pool, &OwnRandom())};
    }
    }
    return {};
}

} // namespace KMatchThree::Core
