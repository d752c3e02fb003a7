#include "board/ColorBake.h"

#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelScriptBase.h"
#include "board/SlotInfo.h"
#include "platform/SpaceContext.h"
#include "utility/Errors.h"
#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

#include <unordered_set>

namespace KMatchThree::Core {

namespace {

using Kovrel::Extensions::ExtensionsIEnumerator::GetRandom;
using Platform::GridPoint;
using Slot = std::shared_ptr<SlotInfo>;

// Works for coordinates below zero too, although a level has none.
bool IsOdd(GridPoint coordinate) {
    return ((coordinate.x + coordinate.y) & 1) != 0;
}

// The design colours the bake may give: the settings' mapped design colours, in design-colour
// order, no more of them than the level script's own settings ask for.
std::vector<int> PossibleColors(const LevelColorSettings& settings, const LevelScriptBase& script) {
    // A script without settings of its own leaves the field's settings to decide.
    int wanted = script.colorSettings ? script.colorSettings->Count() : settings.Count();
    std::vector<int> possible;
    for (auto& [design, id] : settings.dictionary) {
        if (static_cast<int>(possible.size()) >= wanted)
            break;
        possible.push_back(design);
    }
    return possible;
}

// The colours around a slot, read afresh on every call so that colours given since count.
ColorBake::Nears NearColors(const Kovrel::OrderedMap<GridPoint, Slot>& slots, const SlotInfo& slot) {
    ColorBake::Nears nears;
    for (Platform::SideFlags side : Platform::Sides::All()) {
        const Slot* neighbour = slots.Find(slot.coordinate + Platform::Sides::Offset(side));
        if (!neighbour)
            continue;
        ItemColorInfo color = (*neighbour)->GetCurrentColor();
        if (color.IsMatchableColor())
            nears.Add(side, color);
    }
    return nears;
}

} // namespace

void ColorBake::Bake(const Platform::SpaceContext& context) {
    auto script = context.GetArgument<LevelScriptBase>();
    if (!script)
        throw Kovrel::NullReferenceError("The colour bake needs the level script in the field context");
    auto level = context.GetArgument<Level>();
    if (!level)
        throw Kovrel::NullReferenceError("The colour bake needs the level record in the field context");
    auto settings = context.GetArgument<LevelColorSettings>();
    if (!settings)
        throw Kovrel::NullReferenceError(
            "The colour bake needs the level colour settings in the field context");

    random = std::make_shared<Kovrel::KRandom>(level->randomSeed);
    const std::vector<int> possible = PossibleColors(*settings, *script);

    // Of several descriptions with one coordinate the first stands for it, as in the stored level.
    Kovrel::OrderedMap<GridPoint, Slot> slots;
    for (auto& slot : level->slots)
        if (slot && !slots.ContainsKey(slot->coordinate))
            slots.Add(slot->coordinate, slot);

    // Only colours fixed by the design are there to see yet: no placeholder is coloured here.
    Kovrel::OrderedMap<SlotInfo*, std::vector<int>> candidates;
    std::vector<Slot> collected;
    for (auto& slot : level->slots) {
        if (!slot || candidates.ContainsKey(slot.get()))
            continue;
        if (slot->GetCurrentColor().type != ItemColor::KnownRandom)
            continue;
        candidates.Add(slot.get(),
                       ColorGeneration(possible, NearColors(slots, *slot), GenerationType::AllUnkonwn));
        collected.push_back(slot);
    }

    // Odd slots, even slots, then the odd slots again against fully coloured surroundings.
    struct Pass {
        bool odd;
        bool final;
    };
    for (Pass pass : {Pass{true, false}, Pass{false, false}, Pass{true, true}}) {
        for (auto& slot : collected) {
            bool odd = IsOdd(slot->coordinate);
            if (odd != pass.odd)
                continue;
            Nears nears = NearColors(slots, *slot);
            std::vector<int> list = pass.final ? ColorGeneration(possible, nears, GenerationType::EvenFinal)
                                               : candidates.At(slot.get());
            std::vector<int> chosen;
            if (!list.empty())
                chosen =
                    ColorGeneration(list, nears, odd ? GenerationType::OddSlots : GenerationType::EvenSlots);
            // A choice that gives nothing leaves the slot to chance rather than uncoloured.
            int color = chosen.empty() ? GetRandom(possible, random.get()) : chosen.front();
            slot->SetCurrentColorID(color);
        }
    }

    // Placeholders that are not the current content of their slot, and those under a current
    // content without a colour.
    for (auto& slot : level->slots) {
        if (!slot)
            continue;
        for (auto& design : slot->Content())
            if (auto variable = design->GetVariable<ColoredVariable>();
                variable && variable->info.type == ItemColor::KnownRandom)
                variable->info = ItemColorInfo::ByID(GetRandom(possible, random.get()));
    }

    // Every Known colour is a design colour until here; an unmapped one becomes -1. A colour
    // reached twice (a description listed twice) is converted once.
    std::unordered_set<const ColoredVariable*> converted;
    for (auto& slot : level->slots) {
        if (!slot)
            continue;
        for (auto& design : slot->Content())
            if (auto variable = design->GetVariable<ColoredVariable>();
                variable && variable->info.type == ItemColor::Known &&
                converted.insert(variable.get()).second)
                variable->info = ItemColorInfo::ByID(settings->Convert(variable->info.ID));
    }
}

Kovrel::KRandom& ColorBake::OwnRandom() const {
    if (!random)
        throw Kovrel::NullReferenceError("random");
    return *random;
}

bool ColorBake::MatchesStraightNear(int colorID, const Nears& nears) {
    for (auto& [side, color] : nears)
        if (Platform::Sides::IsStraight(side) && color.IsMatchWith(colorID))
            return true;
    return false;
}

} // namespace KMatchThree::Core
