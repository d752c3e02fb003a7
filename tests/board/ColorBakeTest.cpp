#include "board/ColorBake.h"
#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "board/ItemColorPalette.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "board/SlotInfo.h"
#include "level/LazyColorBake.h"
#include "level/MatchThreeColorBake.h"
#include "platform/SpaceContext.h"
#include "tests/board/BoardCatalogue.h"
#include "utility/Errors.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace KMatchThree::Core;
using BoardDesignTests::BoardCatalogueTest;
using Generation = ColorBake::GenerationType;
using Kovrel::KRandom;
using Platform::GridPoint;
using Platform::SideFlags;

ItemColorInfo K(int id) {
    return ItemColorInfo::ByID(id);
}

// A bake that notes every question it is asked, then answers as the swap bake does.
class RecordingBake final : public MatchThreeColorBake {
public:
    struct Call {
        Generation generation;
        std::vector<int> possible;
        std::vector<SideFlags> sides;
    };
    std::vector<Call> calls;

    std::vector<int> ColorGeneration(const std::vector<int>& possibleColors, const Nears& nears,
                                     Generation generation) override {
        Call call{generation, possibleColors, {}};
        for (auto& [side, color] : nears)
            call.sides.push_back(side);
        calls.push_back(std::move(call));
        return MatchThreeColorBake::ColorGeneration(possibleColors, nears, generation);
    }
};

class ColorBakeTest : public BoardCatalogueTest {
protected:
    // A level drawn as rows of cells, row r at y = r: '?' a chip still to colour, a digit a chip
    // of that design colour, 'U' a universal chip, 'N' a chip of no colour, 'B' a box over a chip
    // still to colour, 'C' a block of design colour 1 over a chip still to colour, '.' no slot.
    static std::shared_ptr<Level> LevelOf(const std::vector<std::string>& rows, std::int64_t seed) {
        auto level = std::make_shared<Level>();
        level->randomSeed = seed;
        level->size = GridPoint(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                char cell = rows[y][x];
                if (cell == '.')
                    continue;
                auto slot = std::make_shared<SlotInfo>(GridPoint(x, y));
                ItemColorInfo chip = ItemColorInfo::Unknown;
                if (cell >= '0' && cell <= '9')
                    chip = K(cell - '0');
                else if (cell == 'U')
                    chip = ItemColorInfo::Universal;
                else if (cell == 'N')
                    chip = ItemColorInfo::None;
                slot->AddContent(Design("Chip", chip));
                if (cell == 'B')
                    slot->AddContent(Design("Box", ItemColorInfo::Unknown));
                if (cell == 'C')
                    slot->AddContent(Design("ColorBlock", K(1)));
                level->slots.push_back(slot);
            }
        return level;
    }

    static std::shared_ptr<ContentInfo> Design(const std::string& id, ItemColorInfo color) {
        auto design = std::make_shared<ContentInfo>(Prototype<LevelContent>(id));
        if (auto variable = design->GetVariable<ColoredVariable>())
            variable->info = color;
        return design;
    }

    static std::shared_ptr<ItemColorPalette> PaletteOf(int colors) {
        auto palette = std::make_shared<ItemColorPalette>();
        for (int i = 0; i < colors; ++i)
            palette->colors.push_back(Platform::Color(0.1f * static_cast<float>(i), 0, 0, 1));
        return palette;
    }

    // The field context as the gameplay finds it: the level record, the script with its own
    // stored settings, and the field's initialised clone of those settings.
    static std::shared_ptr<Platform::SpaceContext>
    ContextOf(std::shared_ptr<Level> level, std::function<std::shared_ptr<LevelColorSettings>()> settings) {
        auto context = std::make_shared<Platform::SpaceContext>("LevelField");
        auto script = std::make_shared<LevelScriptOrdered>();
        script->colorSettings = settings();
        auto fieldSettings = settings();
        fieldSettings->colorPalette = PaletteOf(8);
        fieldSettings->Initialize();
        context->SetArgument<Level>(std::move(level));
        context->SetArgument<LevelScriptBase>(script);
        context->SetArgument<LevelColorSettings>(fieldSettings);
        return context;
    }
    static std::function<std::shared_ptr<LevelColorSettings>()> Fixed(int count) {
        return [count] {
            auto settings = std::make_shared<FixedSizeColorSettings>();
            settings->count = count;
            return std::static_pointer_cast<LevelColorSettings>(settings);
        };
    }
    static std::function<std::shared_ptr<LevelColorSettings>()> Preset(std::vector<int> ids) {
        return [ids] {
            auto settings = std::make_shared<PresetColorSettings>();
            settings->colorIDs = ids;
            return std::static_pointer_cast<LevelColorSettings>(settings);
        };
    }

    static void BakeWith(ColorBake& bake, const std::shared_ptr<Level>& level,
                         std::function<std::shared_ptr<LevelColorSettings>()> settings) {
        bake.Bake(*ContextOf(level, std::move(settings)));
    }

    // The current colour of every slot, by coordinate.
    static std::map<std::pair<int, int>, ItemColorInfo> Colors(const Level& level) {
        std::map<std::pair<int, int>, ItemColorInfo> colors;
        for (auto& slot : level.slots)
            colors[{slot->coordinate.x, slot->coordinate.y}] = slot->GetCurrentColor();
        return colors;
    }
    // Every colour variable of every design, in slot and content order.
    static std::vector<ItemColorInfo> AllColors(const Level& level) {
        std::vector<ItemColorInfo> colors;
        for (auto& slot : level.slots)
            for (auto& design : slot->Content())
                if (auto variable = design->GetVariable<ColoredVariable>())
                    colors.push_back(variable->info);
        return colors;
    }
    // Pairs of straight neighbours with one Known colour (fixed pairs of the design excepted).
    static int EqualStraightPairs(const Level& level, const std::vector<std::string>& rows) {
        auto colors = Colors(level);
        int pairs = 0;
        for (auto& [at, color] : colors)
            for (auto step : {std::pair{1, 0}, std::pair{0, 1}}) {
                std::pair<int, int> next{at.first + step.first, at.second + step.second};
                auto found = colors.find(next);
                if (found == colors.end() || color.type != ItemColor::Known || found->second != color)
                    continue;
                bool fixedPair = rows[at.second][at.first] != '?' && rows[next.second][next.first] != '?';
                pairs += fixedPair ? 0 : 1;
            }
        return pairs;
    }
};

// The i-th unkeyed index draws over 0..top of a fresh generator of the seed (1-based).
std::vector<int> Draws(std::int64_t seed, int top, int count) {
    KRandom reference(seed);
    std::vector<int> draws{-1};
    for (int i = 0; i < count; ++i)
        draws.push_back(reference.Range(0, top));
    return draws;
}

TEST_F(ColorBakeTest, WithoutPlaceholdersOnlyKnownColoursAreConverted) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<LevelColorSettings>()> settings;
        std::vector<ItemColorInfo> expected;
    };
    // Chips 2, 6, 0, universal, none.
    std::vector<Case> cases{
        {"fixed size 4", Fixed(4), {K(2), K(-1), K(0), ItemColorInfo::Universal, ItemColorInfo::None}},
        {"preset 5 2 4",
         Preset({5, 2, 4}),
         {K(4), K(-1), K(5), ItemColorInfo::Universal, ItemColorInfo::None}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = LevelOf({"260UN"}, 77);
        KRandom before = *KRandom::main();
        MatchThreeColorBake bake;
        BakeWith(bake, level, c.settings);
        auto colors = AllColors(*level);
        ASSERT_EQ(colors.size(), c.expected.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            EXPECT_EQ(colors[i], c.expected[i]) << i;
            EXPECT_EQ(colors[i].ID, c.expected[i].ID) << i;
        }
        // Nothing was left to chance: the bake's own generator never moved.
        EXPECT_EQ(bake.random->Last(), 77);
        EXPECT_EQ(KRandom::main()->Last(), before.Last());
    }
}

TEST_F(ColorBakeTest, TheSeedDecidesTheColoursAndOnlyTheBakesOwnGeneratorDraws) {
    const std::vector<std::string> rows{"??????", "??3???", "??????", "?U????", "??????", "????B?"};
    auto bakeOf = [](int kind) -> std::unique_ptr<ColorBake> {
        if (kind == 0)
            return std::make_unique<MatchThreeColorBake>();
        return std::make_unique<LazyColorBake>();
    };
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "swap" : "lazy");
        auto run = [&](std::int64_t seed) {
            auto level = LevelOf(rows, seed);
            auto context = ContextOf(level, Fixed(5));
            KRandom before = *KRandom::main();
            bakeOf(kind)->Bake(*context);
            EXPECT_EQ(KRandom::main()->Last(), before.Last());
            EXPECT_EQ(KRandom::main()->SeedValue(), before.SeedValue());
            return AllColors(*level);
        };
        auto first = run(20240611);
        EXPECT_EQ(run(20240611), first);
        EXPECT_NE(run(987654321), first);
        for (auto& color : first)
            EXPECT_NE(color.type, ItemColor::KnownRandom);
    }
}

TEST_F(ColorBakeTest, PassesGoOverOddSlotsThenEvenSlotsThenOddSlotsAgain) {
    // (0,0) and (1,1) are even, (1,0) and (0,1) odd; Top is +Y.
    auto level = LevelOf({"??", "??"}, 4242);
    RecordingBake bake;
    BakeWith(bake, level, Fixed(4));
    using S = SideFlags;
    std::vector<int> all{0, 1, 2, 3};
    ASSERT_EQ(bake.calls.size(), 4u + 2u + 2u + 2u * 2u);
    // Collection: nothing coloured yet, so no neighbour counts.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bake.calls[i].generation, Generation::AllUnkonwn);
        EXPECT_EQ(bake.calls[i].possible, all);
        EXPECT_TRUE(bake.calls[i].sides.empty());
    }
    struct Expected {
        Generation generation;
        std::vector<SideFlags> sides;
    };
    std::vector<Expected> expected{
        // Odd (1,0) sees nothing; odd (0,1) already sees (1,0) across the corner.
        {Generation::OddSlots, {}},
        {Generation::OddSlots, {S::BottomRight}},
        // Even (0,0), then even (1,1), which also sees (0,0) coloured in this pass.
        {Generation::EvenSlots, {S::Right, S::Top}},
        {Generation::EvenSlots, {S::Left, S::BottomLeft, S::Bottom}},
        // Odd (1,0) again, every neighbour coloured, in ring order.
        {Generation::EvenFinal, {S::Top, S::TopLeft, S::Left}},
        {Generation::OddSlots, {S::Top, S::TopLeft, S::Left}},
        {Generation::EvenFinal, {S::Right, S::Bottom, S::BottomRight}},
        {Generation::OddSlots, {S::Right, S::Bottom, S::BottomRight}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bake.calls[4 + i].generation, expected[i].generation);
        EXPECT_EQ(bake.calls[4 + i].sides, expected[i].sides);
    }
    // The final pass filters all possible colours again.
    EXPECT_EQ(bake.calls[8].possible, all);
}

TEST_F(ColorBakeTest, LazyBakeFollowsTheDrawOrderAndLeavesTheFinalPassToChance) {
    // Odd (1,0) draws first, the even ends next, then (1,0) again: its colour of the last pass
    // stays, whatever its neighbours are.
    const std::int64_t seed = 31337;
    auto draws = Draws(seed, 3, 4);
    ASSERT_NE(draws[1], draws[4]) << "pick a seed whose first and last draws differ";
    auto level = LevelOf({"???"}, seed);
    LazyColorBake bake;
    BakeWith(bake, level, Fixed(4));
    auto colors = Colors(*level);
    EXPECT_EQ(colors[std::pair(0, 0)], K(draws[2]));
    EXPECT_EQ(colors[std::pair(2, 0)], K(draws[3]));
    EXPECT_EQ(colors[std::pair(1, 0)], K(draws[4]));
    // Exactly four draws: the filters draw nothing.
    KRandom after(seed);
    for (int i = 0; i < 4; ++i)
        after.Next();
    EXPECT_EQ(bake.random->Last(), after.Last());
}

TEST_F(ColorBakeTest, SwapBakeLeavesNoEqualStraightNeighboursWhenColoursAllowIt) {
    // Five colours always leave one colour free of four neighbours; along a single row three do.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int colors;
    };
    std::vector<Case> cases{
        {"grid with fixed colours", {"???????", "?0?????", "???4???", "?????1?", "??2????", "???????"}, 5},
        {"grid with holes", {"??.????", "???..??", "???????", "3??????"}, 5},
        {"one row", {"??1?????0??"}, 3},
        {"one column", {"?", "?", "2", "?", "?", "?"}, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int64_t seed = 1; seed <= 60; ++seed) {
            auto level = LevelOf(c.rows, seed * 7919);
            MatchThreeColorBake bake;
            BakeWith(bake, level, Fixed(c.colors));
            EXPECT_EQ(EqualStraightPairs(*level, c.rows), 0) << "seed " << seed * 7919;
            // Design-fixed colours stay as they are (the identity mapping).
            for (auto& slot : level->slots) {
                char cell = c.rows[slot->coordinate.y][slot->coordinate.x];
                if (cell != '?')
                    EXPECT_EQ(slot->GetCurrentColor(), K(cell - '0'));
                else
                    EXPECT_LT(slot->GetCurrentColor().ID, c.colors);
            }
        }
    }
}

TEST_F(ColorBakeTest, SwapBakeOfAFourByFourBoardFollowsItsPasses) {
    // Three colours, two fixed by the design (row r at y = r). Worked out pass by pass from the
    // draws of KRandom(4242): the odd cells first, against the fixed colours only; then the even
    // cells, each dropping only a colour that both sides of a straight pair already show; then
    // the odd cells again, from the colours no straight neighbour has (or any colour when all
    // three are taken). Each choice is one unkeyed draw: 21 in all.
    auto level = LevelOf({"?0??", "????", "??1?", "????"}, 4242);
    MatchThreeColorBake bake;
    BakeWith(bake, level, Fixed(3));
    const std::vector<std::string> expected{"2021", "1202", "0110", "2121"};
    auto colors = Colors(*level);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(colors[std::pair(x, y)], K(expected[y][x] - '0')) << x << ", " << y;
    KRandom after(4242);
    for (int i = 0; i < 21; ++i)
        after.Next();
    EXPECT_EQ(bake.random->Last(), after.Last());
}

TEST_F(ColorBakeTest, PlaceholdersUnderOtherContentGetAPossibleColourAndAreConverted) {
    // Box over a placeholder chip (no current colour: not collected), block of colour 1 over a
    // placeholder chip (collected? no: its colour is Known), and a plain placeholder.
    std::set<int> ids{5, 2, 4};
    for (std::int64_t seed : {11, 12, 13, 14, 15}) {
        auto level = LevelOf({"BC?"}, seed);
        LazyColorBake bake;
        BakeWith(bake, level, Preset({5, 2, 4}));
        auto box = level->slots[0]->Content();
        ASSERT_EQ(box.size(), 2u);
        EXPECT_EQ(level->slots[0]->GetCurrentColor(), ItemColorInfo::None);
        auto boxChip = box[1]->GetVariable<ColoredVariable>()->info;
        EXPECT_EQ(boxChip.type, ItemColor::Known);
        EXPECT_TRUE(ids.count(boxChip.ID)) << boxChip.ToString();

        auto block = level->slots[1]->Content();
        EXPECT_EQ(level->slots[1]->GetCurrentColor(), K(2));
        auto blockChip = block[1]->GetVariable<ColoredVariable>()->info;
        EXPECT_TRUE(ids.count(blockChip.ID)) << blockChip.ToString();
        EXPECT_TRUE(ids.count(level->slots[2]->GetCurrentColor().ID));
    }
}

TEST_F(ColorBakeTest, PossibleColoursAreTheMappedDesignColoursUpToTheScriptsCount) {
    // The script asks for 6 colours but the field's palette holds 3: only design colours 0..2
    // can come out, each converted to its colour ID.
    auto level = LevelOf({"????", "????", "????"}, 5150);
    auto context = std::make_shared<Platform::SpaceContext>("LevelField");
    auto script = std::make_shared<LevelScriptOrdered>();
    auto stored = std::make_shared<PresetColorSettings>();
    stored->colorIDs = {7, 6, 5, 4, 3, 2};
    script->colorSettings = stored;
    auto field = std::make_shared<PresetColorSettings>();
    field->colorIDs = stored->colorIDs;
    field->colorPalette = PaletteOf(3);
    field->Initialize();
    context->SetArgument<Level>(level);
    context->SetArgument<LevelScriptBase>(script);
    context->SetArgument<LevelColorSettings>(field);
    RecordingBake bake;
    bake.Bake(*context);
    EXPECT_EQ(bake.calls.front().possible, (std::vector<int>{0, 1, 2}));
    for (auto& color : AllColors(*level))
        EXPECT_TRUE(color == K(7) || color == K(6) || color == K(5)) << color.ToString();
}

TEST_F(ColorBakeTest, MissingContextArgumentsAreErrorsAndChangeNothing) {
    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(missing);
        auto level = LevelOf({"?2"}, 9);
        auto full = ContextOf(level, Fixed(4));
        Platform::SpaceContext context("LevelField");
        if (missing != 0)
            context.SetArgument<Level>(level);
        if (missing != 1)
            context.SetArgument<LevelScriptBase>(full->GetArgument<LevelScriptBase>());
        if (missing != 2)
            context.SetArgument<LevelColorSettings>(full->GetArgument<LevelColorSettings>());
        MatchThreeColorBake bake;
        EXPECT_THROW(bake.Bake(context), Kovrel::NullReferenceError);
        EXPECT_EQ(AllColors(*level), (std::vector<ItemColorInfo>{ItemColorInfo::Unknown, K(2)}));
    }
}

TEST(ColorGeneration, SwapBakeKeepsEqualColoursOffTheStraightSides) {
    using Nears = ColorBake::Nears;
    struct Case {
        const char* name;
        std::vector<int> possible;
        Nears nears;
        Generation generation;
        std::vector<int> expected;
    };
    const std::vector<int> all{0, 1, 2, 3};
    std::vector<Case> cases{
        {"no neighbours accept all", all, {}, Generation::AllUnkonwn, all},
        {"slanted sides do not count",
         all,
         {{SideFlags::Right, K(1)}, {SideFlags::TopRight, K(2)}, {SideFlags::Bottom, K(3)}},
         Generation::AllUnkonwn,
         {0, 2}},
        {"the final filter is the same",
         all,
         {{SideFlags::Left, K(0)}, {SideFlags::BottomLeft, K(3)}},
         Generation::EvenFinal,
         {1, 2, 3}},
        {"a universal neighbour matches everything",
         all,
         {{SideFlags::Top, ItemColorInfo::Universal}},
         Generation::AllUnkonwn,
         {}},
        {"a candidate equal on both sides of a row is dropped",
         {1, 2},
         {{SideFlags::Left, K(1)}, {SideFlags::Right, K(1)}},
         Generation::EvenSlots,
         {2}},
        {"and on both sides of a column",
         {1, 2},
         {{SideFlags::Top, K(2)}, {SideFlags::Bottom, ItemColorInfo::Universal}},
         Generation::OddSlots,
         {1}},
        {"none surviving falls back on all candidates",
         {1},
         {{SideFlags::Right, K(1)}, {SideFlags::Left, K(1)}},
         Generation::OddSlots,
         {1}},
        {"choosing is no filtering kind", all, {}, static_cast<Generation>(7), {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchThreeColorBake bake;
        bake.random = std::make_shared<KRandom>(99);
        EXPECT_EQ(bake.ColorGeneration(c.possible, c.nears, c.generation), c.expected);
    }

    // Choosing drops a candidate only where it would close a line: one equal neighbour, or two
    // that are no straight pair, leave it in; with every candidate boxed in, all of them are.
    // Either comes out, drawn from the bake's generator alone.
    const std::vector<std::pair<const char*, Nears>> open{
        {"one equal neighbour", {{SideFlags::Left, K(1)}}},
        {"equal neighbours at a corner", {{SideFlags::Left, K(1)}, {SideFlags::Top, K(1)}}},
        {"each candidate boxed in",
         {{SideFlags::Right, K(1)}, {SideFlags::Left, K(1)}, {SideFlags::Top, K(2)}, {SideFlags::Bottom, K(2)}}},
    };
    KRandom before = *KRandom::main();
    for (auto& [name, nears] : open) {
        SCOPED_TRACE(name);
        std::set<int> seen;
        for (std::int64_t seed = 1; seed <= 40; ++seed) {
            MatchThreeColorBake bake;
            bake.random = std::make_shared<KRandom>(seed * 104729);
            auto chosen = bake.ColorGeneration({1, 2}, nears, Generation::EvenSlots);
            ASSERT_EQ(chosen.size(), 1u);
            seen.insert(chosen.front());
            EXPECT_NE(bake.random->Last(), seed * 104729);
        }
        EXPECT_EQ(seen, (std::set<int>{1, 2}));
    }
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        MatchThreeColorBake bake;
        bake.random = std::make_shared<KRandom>(seed * 104729);
        EXPECT_EQ(bake.ColorGeneration({1, 2}, {{SideFlags::Left, K(1)}, {SideFlags::Right, K(1)}},
                                       Generation::EvenSlots),
                  std::vector<int>{2});
    }
    EXPECT_EQ(KRandom::main()->Last(), before.Last());

    // A choice before any bake has made its generator is a caller error, never a global draw.
    MatchThreeColorBake unbaked;
    EXPECT_THROW(unbaked.ColorGeneration({1, 2}, {}, Generation::OddSlots), Kovrel::NullReferenceError);
}

TEST(ColorGeneration, LazyBakeChoosesFreelyAndFallsBackOnKnownNeighbours) {
    using Nears = ColorBake::Nears;
    struct Case {
        const char* name;
        std::vector<int> possible;
        Nears nears;
        Generation generation;
        std::vector<int> expected;
    };
    const std::vector<int> all{0, 1, 2, 3};
    std::vector<Case> cases{
        {"no neighbours accept all", all, {}, Generation::AllUnkonwn, all},
        {"the filter keeps off straight neighbours",
         all,
         {{SideFlags::Right, K(1)}, {SideFlags::TopLeft, K(2)}, {SideFlags::Bottom, K(3)}},
         Generation::AllUnkonwn,
         {0, 2}},
        {"the final pass accepts nothing", all, {}, Generation::EvenFinal, {}},
        {"a single candidate is chosen", {3}, {{SideFlags::Right, K(3)}}, Generation::OddSlots, {3}},
        {"no candidates take a known neighbour colour",
         {},
         {{SideFlags::Right, K(2)}, {SideFlags::Top, K(2)}},
         Generation::EvenSlots,
         {2}},
        {"a universal neighbour gives nothing",
         {},
         {{SideFlags::Right, ItemColorInfo::Universal}},
         Generation::OddSlots,
         {}},
        {"no candidates and no neighbours give nothing", {}, {}, Generation::EvenSlots, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LazyColorBake bake;
        bake.random = std::make_shared<KRandom>(99);
        EXPECT_EQ(bake.ColorGeneration(c.possible, c.nears, c.generation), c.expected);
    }

    // The choice ignores the neighbours: a colour equal to one comes out too.
    std::set<int> seen;
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        LazyColorBake bake;
        bake.random = std::make_shared<KRandom>(seed * 104729);
        auto chosen = bake.ColorGeneration({1, 2}, {{SideFlags::Right, K(1)}}, Generation::OddSlots);
        ASSERT_EQ(chosen.size(), 1u);
        seen.insert(chosen.front());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST(ColorGeneration, AGameplayWithoutARuleSetHasNoBake) {
    LevelGameplay gameplay;
    EXPECT_EQ(gameplay.GetColorBake(), nullptr);
}

} // namespace
