/*
 * Checks how level scores are kept per world and how they pass through text. The first test works
 * on a module in memory, from an empty set of worlds to a score that is overwritten. The second
 * reads a hand-written text, changes a score and writes the module out again.
 */
#include "meta/LevelProgressModule.h"
#include "serialization/Serializator.h"

#include <gtest/gtest.h>

namespace {

using KMatchThree::Meta::LevelProgressModule;
using Kovrel::Serialization::Serializator;

TEST(LevelProgress, WorldsAreMadeOnlyWhenAskedToAndScoresAreStoredAsGiven) {
    LevelProgressModule progress;
    EXPECT_FALSE(progress.GetWorldPropgress("Meadow", false));
    EXPECT_TRUE(progress.worlds.Empty());
    auto world = progress.GetWorldPropgress("Meadow", true);
    ASSERT_TRUE(world);
    // The lookup must hand back the very object made above, or scores set through one pointer
    // would be missing from the next.
    EXPECT_EQ(progress.GetWorldPropgress("Meadow", false), world);
    EXPECT_EQ(world->GetBestScore("M_1"), 0);
    EXPECT_FALSE(world->Complete("M_1"));
    world->SetBestScore("M_1", 300);
    // The caller compares: a lower score lowers it.
    world->SetBestScore("M_1", 120);
    EXPECT_EQ(world->GetBestScore("M_1"), 120);
    EXPECT_TRUE(world->Complete("M_1"));
    EXPECT_EQ(world->Levels().size(), 1u);
}

TEST(LevelProgress, StoredFormUsesTheShortNamesAndTheFirstRecordOfALevel) {
    // Short type names, a score in quotes and two records with the ID M_1, holding 40 and 90.
    const std::string text = " {\n\t\"type\":\"LevelProgressModule\",\n\t\"worlds\":{\n\t\t\"Meadow\":{\n"
                             "\t\t\t\"type\":\"World\",\n\t\t\t\"levels\":{\n"
                             "\t\t\t\t{\n\t\t\t\t\t\"type\":\"LevelProgress\",\n\t\t\t\t\t\"ID\":\"M_1\",\n"
                             "\t\t\t\t\t\"score\":\"40\"\n\t\t\t\t},\n"
                             "\t\t\t\t{\n\t\t\t\t\t\"type\":\"LevelProgress\",\n\t\t\t\t\t\"ID\":\"M_1\",\n"
                             "\t\t\t\t\t\"score\":\"90\"\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}";
    auto progress = Serializator::FromTextData<LevelProgressModule>(text);
    ASSERT_TRUE(progress);
    auto world = progress->GetWorldPropgress("Meadow", false);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->GetBestScore("M_1"), 40);
    world->SetBestScore("M_1", 55);
    // Reading and writing stop at the same record: 40 becomes 55, while the 90 behind it stays as
    // loaded.
    EXPECT_EQ(world->levels[0]->score, 55);
    EXPECT_EQ(world->levels[1]->score, 90);
    auto written = Serializator::ToTextData(*progress);
    EXPECT_NE(written.find("\"type\":\"KMatchThree.Meta.LevelProgressModule+World\""), std::string::npos);
    EXPECT_NE(written.find("\"type\":\"KMatchThree.Meta.LevelProgressModule+Level\""), std::string::npos);
    EXPECT_EQ(Serializator::ToTextData(*Serializator::FromTextData<LevelProgressModule>(written)), written);
}

} // namespace
