#pragma once

#include "board/ItemColorInfo.h"
#include "platform/SideFlags.h"
#include "utility/OrderedMap.h"

#include <memory>
#include <vector>

namespace Kovrel {
class KRandom;
}

namespace Platform {
class SpaceContext;
}

// The initial colouring of a level. Before any slot content exists it gives every colour
// placeholder of the field's clone of the level record a colour of the level and turns every
// design colour into the level's colour ID, so the contents the field creates afterwards come
// out coloured. The bake owns the passes and their order; how one colour is chosen from the
// candidates and the neighbours belongs to the rule set's subclass. The gameplay makes one when
// it joins the field, runs it once and drops it.
namespace KMatchThree::Core {

class SlotInfo;

class ColorBake {
public:
    // The question put to ColorGeneration.
    enum class GenerationType {
        // First look at a placeholder, before any placeholder has a colour: filter the candidates.
        AllUnkonwn = 0,
        // Choose one colour for a slot whose x + y is even.
        EvenSlots = 1,
        // Choose one colour for a slot whose x + y is odd.
        OddSlots = 2,
        // Final pass: filter all possible colours again, with every neighbour coloured.
        EvenFinal = 3,
    };

    // The colours around a slot by side, in ring order (right, top-right, top, ...), holding only
    // the neighbours that exist and whose colour is Known or Universal.
    using Nears = Kovrel::OrderedMap<Platform::SideFlags, ItemColorInfo>;

    virtual ~ColorBake() = default;

    // Colours the level record of the context (its argument of kind Level) in place, with the
    // level's colour settings (LevelColorSettings, initialised) and the level script
    // (LevelScriptBase) from the same context. A missing argument is a null-reference error.
    void Bake(const Platform::SpaceContext& context);

    // For AllUnkonwn and EvenFinal: the candidates accepted, possibly none. For EvenSlots and
    // OddSlots (asked only with at least one candidate): the chosen colour first. All colours are
    // design colours. Draws only from `random`.
    virtual std::vector<int> ColorGeneration(const std::vector<int>& possibleColors, const Nears& nears,
                                             GenerationType generation) = 0;

    // Made by Bake from the level's seed; every draw of the bake and of its subclass comes from
    // it, so one seed gives one sequence.
    std::shared_ptr<Kovrel::KRandom> random;

protected:
    // The bake's own generator; asking before Bake made one is a null-reference error, since a
    // choice must never fall back on the global generator.
    Kovrel::KRandom& OwnRandom() const;
    // Whether a neighbour on one of the four straight sides matches the colour.
    static bool MatchesStraightNear(int colorID, const Nears& nears);
};

} // namespace KMatchThree::Core
