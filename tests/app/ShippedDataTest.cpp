#include "app/Catalogue.h"
#include "board/DefaultChipGenerator.h"
#include "board/ItemColorPalette.h"
#include "board/Level.h"
#include "board/SetSpriteRepaint.h"
#include "board/SlotInfo.h"
#include "board/LevelContent.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/RealisticChipPhysic.h"
#include "board/SimpleChip.h"
#include "board/Field.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "level/BuildLevelNode.h"
#include "level/ChipMix.h"
#include "level/ChipMixRecipe.h"
#include "level/LevelGoal.h"
#include "level/LevelGoalContainer.h"
#include "level/LevelGoalCounter.h"
#include "level/MatchChainGameplay.h"
#include "level/MatchClickGameplay.h"
#include "level/MatchThreeGameplay.h"
#include "platform/ChainLine.h"
#include "level/PuzzleSpace.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "meta/InitialPoint.h"
#include "meta/Currency.h"
#include "meta/LifeSystem.h"
#include "meta/PlatformIAPIntegration.h"
#include "level/Booster.h"
#include "meta/StoreList.h"
#include "meta/StorePackCurrency.h"
#include "meta/StorePackIAP.h"
#include "meta/StorePackItemCount.h"
#include "meta/SubscriptionIAP.h"
#include "platform/AssetCatalog.h"
#include "platform/AtomicFile.h"
#include "platform/CatalogCipher.h"
#include "platform/CatalogText.h"
#include "platform/FakePurchaseService.h"
#include "platform/SealedText.h"
#include "platform/ServiceIntegration.h"
#include "platform/TextTable.h"
#include "platform/TintScheme.h"
#include "platform/UIAnchors.h"
#include "platform/UIGraphic.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotsBody.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

const std::string DesignType = "\"type\":\"KMatchThree.Core.ContentInfo\"";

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
            std::size_t designs = script->extensions.size();
            for (auto& node : script->Nodes())
                if (auto build = std::dynamic_pointer_cast<KMatchThree::Core::BuildLevelNode>(node)) {
                    hasLevel = build->level && !build->level->slots.empty();
                    if (!build->level)
                        continue;
                    designs += build->level->extensions.size();
                    for (auto& slot : build->level->slots)
                        designs += slot ? slot->Content().size() : 0;
                }
            EXPECT_TRUE(hasLevel) << script->ToString();
            // A design whose prototype the content storage lacks is left out on reading: every
            // design the file holds must be read.
            auto text = Platform::CatalogText::Read(Platform::CatalogText::LevelsFolder,
                                                    "level_" + script->ID.value_or("") + ".ks");
            ASSERT_TRUE(text) << script->ToString();
            std::size_t written = 0;
            for (auto at = text->find(DesignType); at != std::string::npos; at = text->find(DesignType, at + 1))
                ++written;
            EXPECT_GT(written, 0u) << script->ToString();
            EXPECT_EQ(designs, written) << script->ToString() << ": designs without a prototype";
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

// The enciphered storages open with the catalogue's key and hold what their plain sources hold,
// so the two never drift apart (tools/seal_storage.sh seals the sources).
TEST(ShippedData, TheEncipheredStoragesAreTheirSealedSources) {
    PindlewoodTests::LogCapture log;
    Platform::CatalogText::ResetRoot();
    for (const char* name : {"Integrations", "Store"}) {
        SCOPED_TRACE(name);
        auto sealed = Platform::CatalogText::Read(Platform::CatalogText::DataFolder, std::string(name) + ".ks");
        ASSERT_TRUE(sealed);
        auto opened = Platform::SealedText::Open(*sealed, Platform::CatalogCipher::Key());
        ASSERT_TRUE(opened.text) << opened.problem;
        auto plain = Platform::AtomicFile::Read(std::filesystem::path(PINDLEWOOD_SOURCE_DIR) / "tools" / "storages" /
                                                (std::string(name) + ".ks"));
        ASSERT_TRUE(plain);
        EXPECT_EQ(*opened.text, *plain);
    }

    Platform::ServiceIntegration::storage().Reload();
    auto lives = Platform::ServiceIntegration::storage().GetItem<Kovrel::Features::LifeSystem>();
    ASSERT_TRUE(lives);
    EXPECT_TRUE(lives->IsUsable());
    EXPECT_EQ(lives->lifeCount, 5);
    EXPECT_EQ(lives->lifeRecoveryTimeSpan, Kovrel::TimeSpan::FromMinutes(20));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});
}

// The shipped store: every good has its texts and its bodies, every purchase pack its product in
// the purchase integration's "iaps" and in the stand-in store's listing, and packs of products
// bought once (non-consumables, subscriptions) grant keys only, so their free take after a
// purchase never hands out counts again.
TEST(ShippedData, TheStoreSellsWhatItsProductsAndTextsDescribe) {
    using namespace Kovrel::Store;
    PindlewoodTests::LogCapture log;
    Platform::CatalogText::ResetRoot();
    Platform::TextTable::Reset();
    Platform::ServiceIntegration::storage().Reload();
    StoreItem::storage().Reload();
    auto iaps = Platform::ServiceIntegration::storage().GetItem<Kovrel::Services::PlatformIAPIntegration>();
    ASSERT_TRUE(iaps);
    EXPECT_TRUE(iaps->IsUsable());
    auto listed = Platform::CatalogText::Read(Platform::CatalogText::DataFolder, Platform::Purchasing::FakePurchaseService::ProductsFile);
    ASSERT_TRUE(listed);
    auto& catalog = Platform::AssetCatalog::Main();
    ASSERT_TRUE(StoreItem::storage().GetItem<Currency>("Coin"));
    auto goods = StoreItem::storage().GetItems<StoreGood>();
    EXPECT_GE(goods.size(), 10u);
    std::set<std::string> kinds;
    for (auto& good : goods) {
        SCOPED_TRACE(good->ID);
        kinds.insert(typeid(*good).name());
        EXPECT_TRUE(Platform::TextTable::Has(good->LocalizatedNameKey()));
        EXPECT_TRUE(Platform::TextTable::Has(good->LocalizatedDetailsKey()));
        EXPECT_TRUE(catalog.HasBody(good->bodyName)) << good->bodyName;
        if (!good->iconName.empty()) {
            EXPECT_TRUE(catalog.FindSprite(good->iconName)) << good->iconName;
        }
        if (auto currency = std::dynamic_pointer_cast<StorePackCurrency>(good); currency && currency->currencyCount > 0) {
            EXPECT_TRUE(currency->BuildPrice()) << currency->currencyID;
        }
        auto purchase = std::dynamic_pointer_cast<StorePackIAP>(good);
        if (!purchase)
            continue;
        auto product = iaps->GetIAP(purchase->iapID);
        ASSERT_TRUE(product) << purchase->iapID;
        EXPECT_NE(listed->find("\"SKU\":\"" + product->SKU + "\""), std::string::npos) << product->SKU;
        if (product->GetProductType() != Platform::Purchasing::ProductType::Consumable) {
            EXPECT_FALSE(purchase->unlocks.empty());
            for (auto& item : purchase->items)
                EXPECT_FALSE(std::dynamic_pointer_cast<StorePackItemCount>(item)) << "a pack bought once holds no counts";
        }
    }
    EXPECT_EQ(kinds.size(), 4u) << "headings and the three kinds of pack";
    // Every booster of the level content is sold by a pack, so its button's way to the store ends
    // on the pack and a bought count reaches the booster's own inventory entry.
    KMatchThree::Core::LevelContent::storage().Reload();
    auto boosters = KMatchThree::Core::LevelContent::storage().GetItems<KMatchThree::Core::Booster>();
    EXPECT_FALSE(boosters.empty());
    for (auto& booster : boosters)
        EXPECT_TRUE(StoreList::FindPackSelling(booster->ItemID())) << booster->ItemID();
    for (auto& key : Kovrel::Services::SubscriptionIAP::GetLocalizationKeys()) {
        EXPECT_NE(Platform::TextTable::Get(key).find("{0}"), std::string::npos) << key;
    }
    for (const char* key : {"Store/own", "Store/take", "Store/savings", "Store/watchAds", "Pages/Store/locked",
                            "Popups/PackConflict/text", "Popups/PackConflict/ok"})
        EXPECT_TRUE(Platform::TextTable::Has(key)) << key;
    for (const char* body : {"StoreItemComposed", "Page.Store", "ComposedHorizontalLayout"})
        EXPECT_TRUE(catalog.HasBody(body)) << body;
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});
}

// Every body template, the UI's included, reads without a complaint.
TEST(ShippedData, BodiesReadCleanly) {
    PindlewoodTests::LogCapture log;
    Platform::CatalogText::ResetRoot();
    Platform::AssetCatalog catalog;
    catalog.LoadFolder(Platform::CatalogText::BodiesFolder);
    for (const char* name : {"ComposedTitle", "ComposedText", "ComposedButton", "UI.PopupHost", "UI.LifeBar"})
        EXPECT_TRUE(catalog.HasBody(name)) << name;
    EXPECT_TRUE(catalog.FindSprite("UI_BrokenHeart"));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});
}

// An item anchored at one point on an axis keeps its own size there and has its centre at the
// anchor moved by offsetMin: an offsetMax that differs (a lower and an upper edge, as a stretched
// item takes them) marks an item laid out as if stretched, drawn half its size off its place.
// An offsetMax left at nought is not read.
TEST(ShippedData, ItemsAnchoredAtOnePointAreNotGivenEdgeOffsets) {
    Platform::CatalogText::ResetRoot();
    Platform::AssetCatalog catalog;
    catalog.LoadFolder(Platform::CatalogText::BodiesFolder);
    std::vector<std::string> misplaced;
    for (const std::string& name : catalog.Names(Platform::BodyTemplate::KindName)) {
        auto body = catalog.FindBody(name);
        if (!body || !body->root)
            continue;
        for (auto& anchors : body->root->GetComponentsInChildren<Platform::UIAnchors>(true)) {
            for (int axis = 0; axis < 2; ++axis) {
                auto at = [axis](const Platform::Vector2& v) { return axis == 0 ? v.x : v.y; };
                if (at(anchors->anchorMin) == at(anchors->anchorMax) && at(anchors->offsetMax) != 0 &&
                    at(anchors->offsetMax) != at(anchors->offsetMin))
                    misplaced.push_back(name + "/" + (anchors->Owner() ? anchors->Owner()->Name() : std::string("?")) + (axis == 0 ? " x" : " y"));
            }
        }
    }
    EXPECT_EQ(misplaced, std::vector<std::string>{});
}

// Every shipped level builds its field with the rule set it names (swap, chain or tap), whose bombs
// and mixes are there too, and offers a move.
TEST(ShippedData, TheShippedLevelsBuildWithTheirRuleSets) {
    using namespace KMatchThree::Core;
    PindlewoodTests::LogCapture log;
    Platform::CatalogText::ResetRoot();
    LevelContent::storage().Reload();
    std::vector<std::optional<std::string>> bombs;
    std::vector<std::shared_ptr<ChipMixRecipe>> recipes;
    auto swap = LevelContent::GetItem<MatchThreeGameplay>("MatchThreeGameplay");
    auto chain = LevelContent::GetItem<MatchChainGameplay>("MatchChainGameplay");
    auto tap = LevelContent::GetItem<MatchClickGameplay>("MatchClickGameplay");
    ASSERT_NE(swap, nullptr);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(tap, nullptr);
    for (auto& combination : swap->combinations)
        bombs.push_back(combination->bomb);
    for (auto& combination : chain->combinations)
        bombs.push_back(combination->bomb);
    for (auto& combination : tap->combinations)
        bombs.push_back(combination->bomb);
    for (auto* list : {&swap->mixes, &chain->mixes, &tap->mixes})
        recipes.insert(recipes.end(), list->begin(), list->end());
    ASSERT_FALSE(bombs.empty());
    for (auto& bomb : bombs) {
        auto prototype = LevelContent::GetItem<BombChipBase>(bomb.value_or(""));
        ASSERT_NE(prototype, nullptr) << bomb.value_or("");
        // The chain and tap rule sets show it on the chips that are to become it.
        ASSERT_TRUE(prototype->overlayID.has_value()) << *bomb;
        EXPECT_NE(Platform::AssetCatalog::Main().FindSprite(*prototype->overlayID), nullptr) << *bomb;
    }
    for (auto& recipe : recipes)
        EXPECT_NE(LevelContent::GetItem<ChipMix>(recipe->mix), nullptr) << recipe->mix;
    EXPECT_NE(Platform::AssetCatalog::Main().InstantiateBody<Platform::ChainLine>(chain->lineName.value_or("")), nullptr);

    KMatchThree::InitialPoint::LoadLevels();
    int built = 0;
    for (auto& world : KMatchThree::Core::LevelWorld::all())
        for (auto& script : world->levels) {
            script->LoadCompletely().RunToEnd();
            for (auto& node : script->Nodes()) {
                auto build = std::dynamic_pointer_cast<BuildLevelNode>(node);
                if (!build || !build->level)
                    continue;
                auto space = std::make_shared<PuzzleSpace>();
                space->Context()->SetArgument<LevelScriptBase>(script);
                auto field = KMatchThree::Field::Create(Kovrel::Serialization::ISerializableExtensions::Clone(build->level),
                                                        space);
                space->Add(field);
                field->BuildStage().RunToEnd();
                auto gameplay = field->gameplay;
                ASSERT_NE(gameplay, nullptr) << script->ToString();
                EXPECT_EQ(gameplay->GetID().value_or(""), build->level->gamePlay) << script->ToString();
                EXPECT_EQ(field->slots->all.Count(), build->level->slots.size()) << script->ToString();
                EXPECT_TRUE(gameplay->IsThereAnyPotentialTurns()) << script->ToString();
                space->Destroy();
                ++built;
            }
        }
    EXPECT_GT(built, 0);
    std::vector<std::string> complaints;
    for (std::size_t i = 0; i < log.Count(); ++i)
        if (log.Kinds()[i] != Kovrel::KDebug::MessageKind::Plain || !log.Texts()[i].starts_with("Loading: "))
            complaints.push_back(log.Texts()[i]);
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

TEST(ShippedData, TheGameReportsItsCatalogue) {
    std::ostringstream out;
    auto report = Pindlewood::ReportCatalogue(Platform::CatalogText::DefaultRoot(), out);
    EXPECT_TRUE(report.found);
    EXPECT_EQ(report.problems, 0u);
    EXPECT_NE(out.str().find("Meadow: 5 levels"), std::string::npos) << out.str();
    Platform::CatalogText::ResetRoot();
    std::ostringstream missing;
    EXPECT_FALSE(Pindlewood::ReportCatalogue("/nonexistent/catalogue", missing).found);
}

// A damaged file of the catalogue's data folder (the store's catalogue, the stand-in store's product
// listing, the season maps, the property documents) fails the start-up check like any other
// catalogue file, and the log names it.
TEST(ShippedData, TheCatalogueReportCountsADamagedDataFile) {
    namespace fs = std::filesystem;
    const auto scratch = fs::temp_directory_path() / "pindlewood-damaged-data-catalogue";
    for (const char* name : {"Store.ks", "StoreProducts.ks", "LevelMaps.ks", "ProjectSettings.ks", "ProjectParameters.ks"}) {
        SCOPED_TRACE(name);
        fs::remove_all(scratch);
        fs::copy(Platform::CatalogText::DefaultRoot(), scratch, fs::copy_options::recursive);
        const auto file = scratch / Platform::CatalogText::DataFolder / name;
        fs::resize_file(file, fs::file_size(file) / 2);

        PindlewoodTests::LogCapture log;
        std::ostringstream out;
        auto report = Pindlewood::ReportCatalogue(scratch, out);
        EXPECT_TRUE(report.found);
        EXPECT_GE(report.problems, 1u);
        EXPECT_TRUE(log.Mentions(Platform::CatalogText::DataFolder + "/" + name)) << out.str();
    }
    fs::remove_all(scratch);
    // Everything read from the scratch copy is read again from the shipped catalogue.
    std::ostringstream out;
    EXPECT_EQ(Pindlewood::ReportCatalogue(Platform::CatalogText::DefaultRoot(), out).problems, 0u);
    Platform::CatalogText::ResetRoot();
}

// Every body the content names is in the body catalogue; the plain chip shows each colour of the
// palette in a shape of its own, and the slot map's ground is a slot body.
TEST(ShippedData, TheBodiesTheContentNamesAreThere) {
    using namespace KMatchThree::Core;
    Platform::CatalogText::ResetRoot();
    LevelContent::storage().Reload();
    auto& catalog = Platform::AssetCatalog::Main();
    for (auto& content : LevelContent::storage().GetItems<LevelContent>()) {
        if (!content->BodyName().empty()) {
            EXPECT_TRUE(catalog.HasBody(content->BodyName())) << content->GetID().value_or("") << ": "
                                                              << content->BodyName();
        }
    }
    // A goal's counter shows the goal's own picture, not a blank square.
    auto goals = LevelContent::storage().GetItems<LevelGoalWithIcon>();
    EXPECT_FALSE(goals.empty());
    for (auto& goal : goals)
        EXPECT_TRUE(goal->iconName && catalog.FindSprite(*goal->iconName))
            << goal->GetID().value_or("") << ": " << goal->iconName.value_or("no icon");
    KMatchThree::InitialPoint::LoadLevels();
    for (auto& world : LevelWorld::all())
        for (auto& script : world->levels) {
            if (script->chipBody) {
                EXPECT_TRUE(catalog.HasBody(*script->chipBody)) << script->ToString();
            }
        }

    auto palette = LevelContent::storage().GetDefaultItem<ItemColorPalette>();
    ASSERT_NE(palette, nullptr);
    auto chip = catalog.Instantiate("Chip");
    ASSERT_TRUE(chip);
    auto repaint = chip->GetComponentInChildren<SetSpriteRepaint>(true);
    ASSERT_NE(repaint, nullptr);
    std::set<std::string> shapes;
    for (int id = 0; id < static_cast<int>(palette->colors.size()); ++id) {
        auto sprite = repaint->GetSprite(id);
        ASSERT_TRUE(sprite) << id;
        shapes.insert(sprite->name);
    }
    EXPECT_EQ(shapes.size(), palette->colors.size());
    chip->Destroy();

    // A colour goal's counter on the level page shows the chip's picture in the colour's tint.
    auto page = catalog.Instantiate("LevelPage");
    ASSERT_TRUE(page);
    auto containers = page->GetComponentsInChildren<LevelGoalContainer>(true);
    ASSERT_EQ(containers.size(), 1u);
    auto counter = containers.front()->GetNewCounter();
    ASSERT_NE(counter, nullptr);
    ASSERT_FALSE(counter->iconRenderers().empty());
    counter->SetIcon(repaint->GetSprite(1));
    ItemColorPaletteExtensions::Repaint(*counter->Owner(), *palette, ItemColorInfo::ByID(1));
    for (auto& icon : counter->iconRenderers()) {
        EXPECT_EQ(icon->GetSprite(), repaint->GetSprite(1));
        EXPECT_EQ(icon->GetColor(), palette->Get(1));
    }
    page->Destroy();

    auto groundObject = catalog.Instantiate("Slots");
    ASSERT_TRUE(groundObject);
    auto ground = groundObject->GetComponent<SlotsBody>();
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->slotRenderer, nullptr);
    EXPECT_NE(ground->slotBackground, nullptr);
    EXPECT_TRUE(ground->AnimatesSlots());
    groundObject->Destroy();
}

} // namespace
