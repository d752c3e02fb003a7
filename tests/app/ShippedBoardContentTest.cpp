/*
 * Builds three shipped levels by ID and checks which slots, contents and reactions the finished
 * fields hold. SetUp loads the content catalogue with one plain gameplay entry spliced in, then
 * the levels, and Build turns a level script into a field that uses this entry instead of the
 * level's own rule set. The tests read that field's slot map and context members without playing a
 * move. The space that owns the run is kept in the fixture until TearDown destroys it and reloads
 * the storage.
 */
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/Ingredient.h"
#include "board/IngredientTarget.h"
#include "board/Ladybird.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/SlotTag.h"
#include "board/Slots.h"
#include "board/Teleport.h"
#include "board/Virus.h"
#include "board/VirusReaction.h"
#include "board/Walls.h"
#include "board/WallsVariable.h"
#include "level/BuildLevelNode.h"
#include "level/PuzzleSpace.h"
#include "meta/InitialPoint.h"
#include "platform/CatalogText.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The shipped levels that show walls, a teleport, viruses, ingredients and ladybirds build from
// the shipped prototypes and bring those rules onto their fields.
namespace {

using namespace KMatchThree::Core;
using KMatchThree::Field;
using Platform::GridPoint;
using Platform::SideFlags;

// The shipped content with a plain gameplay of its own, since the rule set the levels name comes
// with the level run.
class ShippedBoardContent : public ::testing::Test {
protected:
    // The text is cut at its last closing brace and closed again after one more entry, so {...}
    // becomes {...,{"type":...,"ID":"PlainRules"}}. The leading comma needs at least one entry
    // before it, and whatever follows the last brace is dropped.
    void SetUp() override {
        Platform::CatalogText::ResetRoot();
        auto text = Platform::CatalogText::Read(Platform::CatalogText::DataFolder, "LevelContent.ks");
        ASSERT_TRUE(text);
        auto end = text->rfind('}');
        ASSERT_NE(end, std::string::npos);
        LevelContent::storage().LoadText(text->substr(0, end) +
                                         R"(,{"type":"KMatchThree.Core.LevelGameplay","ID":"PlainRules"}})");
        KMatchThree::InitialPoint::LoadLevels();
    }
    // Runs after a failed assertion too, so the space may still be null when no level was built.
    void TearDown() override {
        if (space) space->Destroy();
        LevelContent::storage().Reload();
    }

    // Builds the level of the catalogue with that ID to its end.
    std::shared_ptr<Field> Build(const std::string& id) {
        // A null result means that the ID or its build node was not found. The checks here are
        // EXPECT with a plain return, because ASSERT can't be used in a function that returns a
        // value; callers assert on the result.
        std::shared_ptr<LevelScriptBase> script;
        for (auto& world : LevelWorld::all())
            for (auto& candidate : world->levels)
                if (candidate->ID == id) script = candidate;
        EXPECT_NE(script, nullptr) << id;
        if (!script) return nullptr;
        script->LoadCompletely().RunToEnd();
        std::shared_ptr<Level> level;
        // The nodes are read only after LoadCompletely has run to its end. With several build
        // nodes the last one wins. The level is cloned so that the new gamePlay set below stays
        // out of the script's own node.
        for (auto& node : script->Nodes())
            if (auto build = std::dynamic_pointer_cast<BuildLevelNode>(node))
                level = Kovrel::Serialization::ISerializableExtensions::Clone(build->level);
        EXPECT_NE(level, nullptr) << id;
        if (!level) return nullptr;
        // Confirms the rule set the level names before it is replaced with the entry that SetUp
        // added.
        EXPECT_EQ(level->gamePlay, "MatchThreeGameplay");
        level->gamePlay = "PlainRules";
        Platform::EngineTime::Current().Reset();
        space = std::make_shared<PuzzleSpace>();
        // The script is put in the context before the field is created, and the field joins the
        // space before its build stage runs.
        space->Context()->SetArgument<LevelScriptBase>(script);
        auto field = Field::Create(level, space);
        space->Add(field);
        field->BuildStage().RunToEnd();
        return field;
    }

    template <class T> static std::vector<std::shared_ptr<T>> All(const Field& field) {
        return field.GetContext()->GetMembers<T>();
    }

    // Set by Build and destroyed in TearDown, so the field's space outlives the call. It holds one
    // space, hence one Build per test.
    std::shared_ptr<PuzzleSpace> space;
};

TEST_F(ShippedBoardContent, GardenWallsIsWalledAndCarriesChipsOverItsGap) {
    // Made before Build, so that messages logged while the level builds are captured as well.
    PindlewoodTests::LogCapture log;
    auto field = Build("Orchard_1");
    ASSERT_NE(field, nullptr);
    auto walls = All<Walls>(*field);
    ASSERT_EQ(walls.size(), 1u);
    ASSERT_NE(walls[0]->info, nullptr);
    EXPECT_EQ(walls[0]->info->orientations.Count(), 10u);
    auto& map = *field->slots;
    // A walled side has a null neighbour. Slot (3, 0) still links to its right while (4, 0) does
    // not, so the walls cut single links and not the whole row.
    EXPECT_EQ((*map.Get(GridPoint(1, 6)))[SideFlags::Left], nullptr);
    EXPECT_EQ((*map.Get(GridPoint(4, 0)))[SideFlags::Right], nullptr);
    EXPECT_NE((*map.Get(GridPoint(3, 0)))[SideFlags::Right], nullptr);
    // 8 walls on left edges, 3 on bottom edges and the two lower corners of the cup.
    EXPECT_EQ(walls[0]->bodies.size(), 13u);

    auto teleports = All<Teleport>(*field);
    ASSERT_EQ(teleports.size(), 1u);
    // The teleport sits at (3, 5) and leads to (3, 1), across (3, 3), where the map has no slot
    // and Get gives null.
    EXPECT_EQ(teleports[0]->slotModule->Slot(), map.Get(GridPoint(3, 5)));
    EXPECT_EQ(teleports[0]->targetSlot(), map.Get(GridPoint(3, 1)));
    EXPECT_EQ(map.Get(GridPoint(3, 3)), nullptr);
    // The streamed front() is evaluated only when the check fails, so an empty list is never read.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
}

TEST_F(ShippedBoardContent, BlightHasItsVirusesAndTheirReaction) {
    PindlewoodTests::LogCapture log;
    auto field = Build("Orchard_2");
    ASSERT_NE(field, nullptr);
    auto viruses = All<Virus>(*field);
    ASSERT_EQ(viruses.size(), 3u);
    // Relies on the order in which GetMembers lists the viruses, not just on their count.
    EXPECT_EQ(viruses[0]->slotModule->Slot(), field->slots->Get(GridPoint(1, 1)));
    EXPECT_EQ(All<VirusReaction>(*field).size(), 1u);
    // Compares pointers: the virus must hold the very reaction that the context lists, not an
    // equal one.
    EXPECT_EQ(viruses[0]->reaction, All<VirusReaction>(*field).front());
    EXPECT_GT(viruses[0]->eating->radius, 0.0f);
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
}

TEST_F(ShippedBoardContent, LadybirdPicnicHasIngredientsTargetsLadybirdAndTaggedSlots) {
    PindlewoodTests::LogCapture log;
    auto field = Build("Orchard_3");
    ASSERT_NE(field, nullptr);
    auto& map = *field->slots;
    auto ingredients = All<Ingredient>(*field);
    ASSERT_EQ(ingredients.size(), 3u);
    EXPECT_EQ(All<Ladybird>(*field).size(), 1u);
    EXPECT_EQ(All<Ladybird>(*field).front()->slotModule->Slot(), map.Get(GridPoint(3, 5)));
    EXPECT_FALSE(ingredients[0]->IsCollected());
    auto targets = All<IngredientTarget>(*field);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_TRUE(map.Get(GridPoint(5, 0))->HasContent<IngredientTarget>());
    // Three targets still bring a single reaction to the field.
    EXPECT_EQ(All<IngredientTarget::IngredientTargetReaction>(*field).size(), 1u);
    EXPECT_EQ(All<Ladybird::LadybirdMoveReaction>(*field).size(), 1u);

    // Collected in the order of map.all and compared as a list, so the order counts as well as the
    // coordinates. Slots without a tag content are passed over. Slot (3, 3) carries both "bombs"
    // and "centre".
    std::vector<GridPoint> bombs;
    for (auto& [coordinate, slot] : map.all)
        if (auto tag = slot->GetContent<SlotTag>(); tag && tag->HasTag("bombs")) bombs.push_back(coordinate);
    EXPECT_EQ(bombs, (std::vector<GridPoint>{GridPoint(2, 3), GridPoint(3, 3), GridPoint(4, 3)}));
    EXPECT_TRUE(map.Get(GridPoint(3, 3))->GetContent<SlotTag>()->HasTag("centre"));
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
}

} // namespace
