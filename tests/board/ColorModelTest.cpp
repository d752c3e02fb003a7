/*
 * Checks the path from a design colour to a painted object: settings map design colours to colour
 * IDs, a palette turns an ID into a colour, and repaint components put the colour or sprite on a
 * scene object. The settings need a palette before Initialize, and until Initialize has run
 * Convert answers -1 and a random draw gives 0. The first tests build palettes in code; the stored
 * form tests look them up by ID in the board catalogue and compare the written text exactly.
 */
#include "board/ItemColorPalette.h"
#include "board/LevelColorSettings.h"
#include "board/SetSpriteRepaint.h"
#include "platform/AssetCatalog.h"
#include "platform/SpriteRenderer.h"
#include "serialization/Serializator.h"
#include "platform/SceneObject.h"
#include "platform/TintRepaint.h"
#include "tests/board/BoardCatalogue.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace KMatchThree::Core;
using BoardDesignTests::BoardCatalogueTest;

// The entries differ in red alone, so colour 2 is (0.2, 0, 0, 1) and can't be mistaken for a
// neighbour or for the white given outside the palette. A count of 0 gives an empty palette.
std::shared_ptr<ItemColorPalette> PaletteOf(int colors) {
    auto palette = std::make_shared<ItemColorPalette>();
    for (int i = 0; i < colors; ++i)
        palette->colors.push_back(Platform::Color(0.1f * static_cast<float>(i), 0, 0, 1));
    return palette;
}

// Copies the pairs in the dictionary's own order, so a comparison with the result checks the order
// of the design colours as well as their IDs.
std::vector<std::pair<int, int>> Mapping(const LevelColorSettings& settings) {
    std::vector<std::pair<int, int>> pairs;
    for (auto& [design, id] : settings.dictionary)
        pairs.emplace_back(design, id);
    return pairs;
}

// The global generator at a known state for the test, and as it was afterwards.
class SeededMain {
public:
    // The member initialiser copies the old state before the body overwrites it. The assignment
    // goes into the existing generator object, so code that reaches it through main() draws from
    // the seeded sequence.
    explicit SeededMain(std::int64_t seed) : saved(*Kovrel::KRandom::main()) {
        *Kovrel::KRandom::main() = Kovrel::KRandom(seed);
    }
    // Runs as well when a failed ASSERT leaves the test early, so the seed doesn't leak into later
    // tests.
    ~SeededMain() { *Kovrel::KRandom::main() = saved; }
    // A copy would restore the saved state a second time and could wind the generator back after
    // others had drawn from it.
    SeededMain(const SeededMain&) = delete;
    SeededMain& operator=(const SeededMain&) = delete;

private:
    Kovrel::KRandom saved;
};

TEST(ColorModel, PaletteGivesWhiteOutsideItsColours) {
    auto palette = PaletteOf(3);
    EXPECT_EQ(palette->Get(2), palette->colors[2]);
    // With three colours the valid IDs are 0 to 2, so -1 and 3 are the nearest misses on either
    // side.
    EXPECT_EQ(palette->Get(-1), Platform::Color::White());
    EXPECT_EQ(palette->Get(3), Platform::Color::White());
    EXPECT_EQ(&palette->GetContentBaseType(), &Kovrel::Utilities::TypeOf<ItemColorPalette>());
    EXPECT_FALSE(palette->EmitBody());
}

TEST(ColorModel, FixedAndPresetSettingsMapDesignColours) {
    // The expected Count() is held apart from the mapping because the two can differ: a preset of
    // three IDs on a palette of two colours has two pairs but a count of 3.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<LevelColorSettings>()> make;
        int paletteColors;
        std::vector<std::pair<int, int>> mapping;
        int count;
    };
    auto fixed = [](int count) {
        // The count is captured by value because this inner lambda runs later, in the loop, when
        // the outer call has long returned.
        return [count] {
            auto settings = std::make_shared<FixedSizeColorSettings>();
            settings->count = count;
            return std::static_pointer_cast<LevelColorSettings>(settings);
        };
    };
    auto preset = [](std::vector<int> ids) {
        return [ids] {
            auto settings = std::make_shared<PresetColorSettings>();
            settings->colorIDs = ids;
            return std::static_pointer_cast<LevelColorSettings>(settings);
        };
    };
    // A fixed mapping has as many pairs as the smallest of its count, the palette size and ten: 6
    // on 4 colours gives 4, and 12 on 14 gives 10. A preset is cut to the palette size in the same
    // way, but its IDs are taken as listed, so 9 stays although a palette of four ends at 3.
    std::vector<Case> cases{
        {"fixed count above the palette", fixed(6), 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 4},
        {"fixed count below the palette", fixed(3), 8, {{0, 0}, {1, 1}, {2, 2}}, 3},
        {"fixed never above ten",
         fixed(12),
         14,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}},
         10},
        {"preset as listed", preset({5, 2, 7}), 8, {{0, 5}, {1, 2}, {2, 7}}, 3},
        {"preset cut to the palette", preset({5, 2, 7}), 2, {{0, 5}, {1, 2}}, 3},
        {"preset repeats and leaves the palette", preset({1, 1, 9}), 4, {{0, 1}, {1, 1}, {2, 9}}, 3},
        {"preset default", preset({0, 1, 2, 3}), 6, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 4},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = c.make();
        // The palette has to be in place before Initialize, which takes the number of colours from
        // it.
        settings->colorPalette = PaletteOf(c.paletteColors);
        settings->Initialize();
        EXPECT_EQ(Mapping(*settings), c.mapping);
        EXPECT_EQ(settings->Count(), c.count);
        // Design colours are numbered from 0 without gaps, so the size of the mapping is the first
        // one with no pair. In the cut preset Convert(2) is -1 even though Count() is 3.
        EXPECT_EQ(settings->Convert(static_cast<int>(c.mapping.size())), -1);
        EXPECT_EQ(settings->Convert(0), c.mapping.front().second);
    }
}

TEST(ColorModel, RandomSettingsMoveEveryColourAndDifferBetweenRuns) {
    // A fixed seed makes the five runs repeatable, so the check that they differ can't fail by
    // chance on some days.
    SeededMain seeded(20240613);
    RandomColorSettings settings;
    EXPECT_TRUE(settings.IsDefault());
    settings.count = 4;
    settings.colorPalette = PaletteOf(6);
    std::set<std::vector<std::pair<int, int>>> seen;
    for (int run = 0; run < 5; ++run) {
        auto before = Kovrel::KRandom::main()->Last();
        settings.Initialize();
        // A visual choice from the global generator, which it advances.
        EXPECT_NE(Kovrel::KRandom::main()->Last(), before);
        auto mapping = Mapping(settings);
        ASSERT_EQ(mapping.size(), 4u);
        // A set drops repeats, so four entries at the end prove that no two design colours share
        // an ID.
        std::set<int> ids;
        for (auto& [design, id] : mapping) {
            EXPECT_NE(design, id) << "run " << run;
            EXPECT_GE(id, 0);
            EXPECT_LT(id, 6);
            ids.insert(id);
        }
        EXPECT_EQ(ids.size(), 4u);
        seen.insert(mapping);
    }
    // One entry here would mean that the five runs gave the same mapping.
    EXPECT_GT(seen.size(), 1u);
    EXPECT_EQ(settings.count, 4);

    // Two palette colours: the only order that moves both swaps them.
    settings.colorPalette = PaletteOf(2);
    settings.Initialize();
    EXPECT_EQ(Mapping(settings), (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
    // Initialize lowers the count field itself, here from 4 to 2, and not just the number of
    // pairs.
    EXPECT_EQ(settings.count, 2);
}

TEST(ColorModel, RandomColourComesFromTheFirstCountIDs) {
    PresetColorSettings settings;
    // The IDs differ from their positions 0 and 1, so the test can tell a drawn ID from a drawn
    // index.
    settings.colorIDs = {4, 7};
    settings.colorPalette = PaletteOf(8);
    settings.Initialize();
    // Forty draws from a fixed seed are enough for both IDs to turn up, with the same result on
    // each run.
    Kovrel::KRandom random(99);
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i)
        drawn.insert(settings.GetRandomColorID(&random));
    EXPECT_EQ(drawn, (std::set<int>{4, 7}));

    // Uninitialised settings have nothing to draw from and do not draw.
    PresetColorSettings empty;
    auto before = random.Last();
    // The answer 0 is also a valid colour ID, so a caller can't tell from it that the settings
    // were not initialised.
    EXPECT_EQ(empty.GetRandomColorID(&random), 0);
    EXPECT_EQ(random.Last(), before);
}

TEST(ColorModel, InitializeWithoutAPaletteIsTheCallersError) {
    // Fresh settings hold no palette, and the three kinds must report that with an exception
    // instead of ending up with an empty mapping.
    FixedSizeColorSettings fixed;
    RandomColorSettings random;
    PresetColorSettings preset;
    EXPECT_THROW(fixed.Initialize(), Kovrel::NullReferenceError);
    EXPECT_THROW(random.Initialize(), Kovrel::NullReferenceError);
    EXPECT_THROW(preset.Initialize(), Kovrel::NullReferenceError);
}

TEST(ColorModel, RepaintTintsTheObjectAndItsChildrenByTheID) {
    auto palette = PaletteOf(3);
    auto body = Platform::SceneObject::Create("Body");
    auto child = Platform::SceneObject::Create("Child", body);
    // The inactive child shows that the repaint also reaches components on objects that are
    // switched off.
    child->SetActive(false);
    auto own = body->AddComponent<Platform::TintRepaint>();
    auto inner = child->AddComponent<Platform::TintRepaint>();
    // The ID counts whatever the kind.
    ItemColorPaletteExtensions::Repaint(*body, *palette, ItemColorInfo(ItemColor::Universal, 2));
    EXPECT_EQ(own->LastColor(), palette->colors[2]);
    EXPECT_EQ(inner->LastColor(), palette->colors[2]);
    // ID 7 lies outside the three colours, so the white that the palette gives for it is what
    // reaches the tint.
    ItemColorPaletteExtensions::Repaint(*body, *palette, ItemColorInfo::ByID(7));
    EXPECT_EQ(inner->LastColor(), Platform::Color::White());
    body->Destroy();
}

TEST(ColorModel, ASpriteRepaintReadsItsSpritesAndShowsTheOneOfTheID) {
    auto& catalog = Platform::AssetCatalog::Main();
    // The catalogue is shared by the whole process. Adding a sprite when its name is not yet there
    // lets the test run repeatedly without a second entry.
    for (const char* name : {"ColorModel.Round", "ColorModel.Star"})
        if (!catalog.FindSprite(name)) {
            auto sprite = std::make_shared<Platform::Sprite>();
            sprite->name = name;
            catalog.Add(sprite, "colour model tests");
        }
    auto body = Platform::SceneObject::Create("Body");
    auto renderer = body->AddComponent<Platform::SpriteRenderer>();
    auto repaint = body->AddComponent<KMatchThree::Core::SetSpriteRepaint>();
    Kovrel::Serialization::Serializator::FromTextData(
        *repaint, " {\n\t\"type\":\"KMatchThree.Core.SetSpriteRepaint\",\n\t\"sprites\":{\n"
                  "\t\t{\"type\":\"KMatchThree.Core.SetSpriteRepaint+SpriteInfo\",\"colorID\":\"4\",\"sprite\":\"ColorModel.Round\"},\n"
                  "\t\t{\"type\":\"KMatchThree.Core.SetSpriteRepaint+SpriteInfo\",\"colorID\":\"1\",\"sprite\":\"ColorModel.Star\"}\n"
                  "\t},\n\t\"setSpriteMask\":\"1\"\n}");
    ASSERT_EQ(repaint->sprites.size(), 2u);
    EXPECT_TRUE(repaint->setSpriteMask);
    KMatchThree::Core::SetSpriteRepaint::Repaint(*body, 1);
    EXPECT_EQ(renderer->GetSprite(), catalog.FindSprite("ColorModel.Star"));
    // ID 4 belongs to the first of the two entries, so the sprite is found by its colorID and not
    // by its place in the list.
    KMatchThree::Core::SetSpriteRepaint::Repaint(*body, 4);
    EXPECT_EQ(renderer->GetSprite(), catalog.FindSprite("ColorModel.Round"));
    // An ID without an entry gives no sprite: the picture is cleared.
    KMatchThree::Core::SetSpriteRepaint::Repaint(*body, 5);
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    // The component remembers the ID it was asked for even when no sprite belongs to it.
    EXPECT_EQ(repaint->ColorID(), 5);
    body->Destroy();
}

class ColorStoredFormTest : public BoardCatalogueTest {};

TEST_F(ColorStoredFormTest, SettingsWriteTheirPaletteIDAndFindItOnReading) {
    auto palette = Prototype<ItemColorPalette>("Palette4");
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->colors.size(), 4u);
    PresetColorSettings preset;
    preset.colorPalette = palette;
    preset.colorIDs = {3, 1};
    const std::string text =
        " {\n\t\"type\":\"KMatchThree.Core.PresetColorSettings\",\n\t\"palette\":\"Palette4\",\n"
        "\t\"IDs\":{\n\t\t\"3\",\n\t\t\"1\"\n\t}\n}";
    EXPECT_EQ(Write(preset), text);
    auto read = Read<LevelColorSettings>(text);
    // The text is read as the base type, and its "type" key decides which class is made.
    ASSERT_TRUE(std::dynamic_pointer_cast<PresetColorSettings>(read));
    // The pointers are compared: reading finds the catalogue's own palette by its ID and makes no
    // copy.
    EXPECT_EQ(read->colorPalette, palette);
    EXPECT_EQ(std::static_pointer_cast<PresetColorSettings>(read)->colorIDs, (std::vector<int>{3, 1}));

    // Without a palette there is no "palette" key.
    FixedSizeColorSettings fixed;
    // The count was not set here, so the 4 in the text is the default, which is written like a
    // chosen value.
    EXPECT_EQ(Write(fixed),
              " {\n\t\"type\":\"KMatchThree.Core.FixedSizeColorSettings\",\n\t\"count\":\"4\"\n}");
}

TEST_F(ColorStoredFormTest, PaletteKeyRules) {
    auto own = Prototype<ItemColorPalette>("Palette6");
    struct Case {
        const char* name;
        // The entry is placed straight before "count", so it must be empty or end with a comma and
        // a line break to keep the text readable.
        const char* entry;
        std::shared_ptr<ItemColorPalette> expected;
    };
    // A missing, empty or null key keeps the palette that the settings had. A name that finds no
    // palette clears it, so a mistyped ID doesn't quietly leave the old one in use.
    for (auto& c : {Case{"missing", "", own}, Case{"empty", "\t\"palette\":\"\",\n", own},
                    Case{"null", "\t\"palette\":,\n", own},
                    Case{"known", "\t\"palette\":\"Palette4\",\n", Prototype<ItemColorPalette>("Palette4")},
                    Case{"unknown", "\t\"palette\":\"Nowhere\",\n", nullptr},
                    // The lookup is among palettes only.
                    Case{"not a palette", "\t\"palette\":\"Chip\",\n", nullptr}}) {
        SCOPED_TRACE(c.name);
        FixedSizeColorSettings settings;
        settings.colorPalette = own;
        Kovrel::Serialization::Serializator::FromTextData(settings, std::string(" {\n") + c.entry +
                                                                        "\t\"count\":\"5\"\n}");
        EXPECT_EQ(settings.colorPalette, c.expected);
        // The count after the palette key must still be read, whatever the palette entry held.
        EXPECT_EQ(settings.count, 5);
    }
}

TEST_F(ColorStoredFormTest, PaletteListsItsColoursAfterTheContentKeys) {
    auto palette = Prototype<ItemColorPalette>("Palette4");
    EXPECT_EQ(Write(*palette),
              " {\n\t\"type\":\"KMatchThree.Core.ItemColorPalette\",\n\t\"ID\":\"Palette4\",\n"
              "\t\"storageElementFlags\":\"0\",\n\t\"ID\":\"Palette4\",\n\t\"color\":{\n"
              "\t\t\"255.255.255.255\",\n\t\t\"0.0.0.255\",\n\t\t\"128.128.128.255\",\n"
              "\t\t\"64.64.64.255\"\n\t}\n}");
    // A stored list replaces the colours; without one they stay.
    ItemColorPalette copy;
    // One colour before and one in the text: a size of 1 after reading shows that the list was
    // replaced, as appending would give 2.
    copy.colors = {Platform::Color::Black()};
    Kovrel::Serialization::Serializator::FromTextData(
        copy, " {\n\t\"ID\":\"P\",\n\t\"color\":{\n\t\t\"0.0.255.255\"\n\t}\n}");
    ASSERT_EQ(copy.colors.size(), 1u);
    EXPECT_EQ(copy.Get(0), Platform::Color(0, 0, 1, 1));
    Kovrel::Serialization::Serializator::FromTextData(copy, " {\n\t\"ID\":\"P\"\n}");
    EXPECT_EQ(copy.colors.size(), 1u);
}

TEST_F(ColorStoredFormTest, RandomSettingsReadBackAsTheDefaultKindWithTheirCount) {
    auto read = Read<LevelColorSettings>(" {\n\t\"type\":\"KMatchThree.Core.RandomColorSettings\",\n"
                                         "\t\"palette\":\"Palette6\",\n\t\"count\":\"5\"\n}");
    auto random = std::dynamic_pointer_cast<RandomColorSettings>(read);
    ASSERT_TRUE(random);
    EXPECT_EQ(random->count, 5);
    EXPECT_TRUE(random->IsDefault());
    // Read settings are not initialised.
    EXPECT_TRUE(random->dictionary.Empty());
    // The palette ID and count in the text are not enough for a mapping; Initialize has to be
    // called before Convert gives an ID.
    EXPECT_EQ(random->Convert(0), -1);
}

} // namespace
