#include "app/Catalogue.h"
#include "board/DefaultChipGenerator.h"
#include "board/ItemColorPalette.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/RealisticChipPhysic.h"
#include "board/SimpleChip.h"
#include "level/BuildLevelNode.h"
#include "meta/InitialPoint.h"
#include "platform/CatalogText.h"
#include "platform/TextTable.h"
#include "platform/TintScheme.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The data catalogue that ships with the game reads without a single complaint.
TEST(ShippedData, LevelsAndContentReadCleanly) {
    PindlewoodTests::LogCapture log;
    Platform::CatalogText::ResetRoot();
    KMatchThree::Core::LevelContent::storage().Reload();
    auto palette = KMatchThree::Core::LevelContent::storage().GetDefaultItem<KMatchThree::Core::ItemColorPalette>();
    ASSERT_NE(palette, nullptr);
    EXPECT_GE(palette->colors.size(), 5u);

    KMatchThree::InitialPoint::LoadLevels();
    auto& worlds = KMatchThree::Core::LevelWorld::all();
    ASSERT_FALSE(worlds.empty());
    for (auto& world : worlds)
        for (auto& script : world->levels) {
            ASSERT_TRUE(script->IsPreview());
            script->LoadCompletely().RunToEnd();
            EXPECT_FALSE(script->IsPreview());
            bool hasLevel = false;
            for (auto& node : script->Nodes())
                if (auto build = std::dynamic_pointer_cast<KMatchThree::Core::BuildLevelNode>(node))
                    hasLevel = build->level && !build->level->slots.empty();
            EXPECT_TRUE(hasLevel) << script->ToString();
        }
    // The loading reports its time; nothing else is said.
    std::vector<std::string> complaints;
    for (std::size_t i = 0; i < log.Count(); ++i)
        if (log.Kinds()[i] != Kovrel::KDebug::MessageKind::Plain || !log.Texts()[i].starts_with("Loading: "))
            complaints.push_back(log.Texts()[i]);
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

// The texts and the UI's colours read without a complaint, in every supported language.
TEST(ShippedData, TextsAndColoursReadCleanly) {
    PindlewoodTests::LogCapture log;
    Platform::CatalogText::ResetRoot();
    Platform::TextTable::Reset();
    for (auto& language : Platform::TextTable::Languages()) {
        EXPECT_TRUE(Platform::TextTable::Learn(language.name));
        EXPECT_TRUE(Platform::TextTable::Has("Languages/" + language.name)) << language.name;
    }
    Platform::TextTable::Learn(Platform::TextTable::Languages().front().name);
    Platform::TintScheme::ReloadMain();
    EXPECT_TRUE(Platform::TintScheme::Main()->Find("Main.Field"));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});
}

// The shipped levels fill their slots with plain chips and default generators and fall by the
// realistic physic.
TEST(ShippedData, TheContentTheLevelsNameIsThere) {
    using namespace KMatchThree::Core;
    Platform::CatalogText::ResetRoot();
    LevelContent::storage().Reload();
    auto plain = LevelContent::storage().GetDefaultItem<SimpleChip>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetID(), "SimpleChip");
    EXPECT_NE(LevelContent::GetItem<DefaultChipGenerator>("DefaultChipGenerator"), nullptr);
    EXPECT_NE(LevelContent::GetItem<RealisticChipPhysic>("RealisticChipPhysic"), nullptr);
}

TEST(ShippedData, TheGameReportsItsCatalogue) {
    std::ostringstream out;
    EXPECT_TRUE(Pindlewood::ReportCatalogue(Platform::CatalogText::DefaultRoot(), out));
    EXPECT_NE(out.str().find("Meadow: 3 levels"), std::string::npos) << out.str();
    Platform::CatalogText::ResetRoot();
    std::ostringstream missing;
    EXPECT_FALSE(Pindlewood::ReportCatalogue("/nonexistent/catalogue", missing));
}

} // namespace
