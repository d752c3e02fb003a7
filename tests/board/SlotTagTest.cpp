/*
 * Checks how the text of a design becomes something a slot content can use. A tags text goes from
 * the level file into a TagsVariable, and SlotTag splits it when the variable is set up, either
 * directly or through ApplyDesign. CoordinateVariable keeps one coordinate in step with slots that
 * are moved or removed. The colour marks are read from the attributes of the registered kinds,
 * which name their colours by index into a fixed table.
 */
#include "board/SlotTag.h"
#include "board/ContentInfo.h"
#include "board/CoordinateVariable.h"
#include "board/LevelContent.h"
#include "board/SlotTagAttribute.h"
#include "board/TagsVariable.h"
#include "serialization/Serializator.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Slot tags and the design values of the marking kinds: tag texts, the target coordinate of a
// teleport, and the level editor's colour marks.
namespace {

using KMatchThree::Core::ContentInfo;
using KMatchThree::Core::CoordinateVariable;
using KMatchThree::Core::LevelContent;
using KMatchThree::Core::SlotTag;
using KMatchThree::Core::SlotTagAttribute;
using KMatchThree::Core::TagsVariable;
using Kovrel::Serialization::Serializator;
using Platform::Color;
using Platform::GridPoint;

TEST(SlotTag, TheTagsTextSplitsAtBothSeparatorsIntoTrimmedExactTags) {
    struct Case {
        std::string text;
        std::vector<std::string> tags;
    };
    // Empty pieces are kept: an empty text gives one empty tag, and a separator at the end adds
    // one. Trimming covers tabs and line breaks too, so "\tx ,\ny;" gives x, y and an empty tag.
    for (auto& item : std::vector<Case>{
             {" bombs ; top,left ", {"bombs", "top", "left"}},
             {"single", {"single"}},
             {"", {""}},
             {"a;;b", {"a", "", "b"}},
             {"\tx ,\ny;", {"x", "y", ""}},
         }) {
        SlotTag tag;
        auto variable = std::make_shared<TagsVariable>();
        variable->tags = item.text;
        tag.SetupVariable(variable);
        // The tags are optional and are dereferenced on the next line, so a missing list has to
        // stop the test here.
        ASSERT_TRUE(tag.tags) << item.text;
        EXPECT_EQ(*tag.tags, item.tags) << "'" << item.text << "'";
        for (auto& expected : item.tags)
            EXPECT_TRUE(tag.HasTag(expected)) << expected;
    }

    SlotTag tag;
    // Without an applied design there are no tags at all, not even an empty one.
    EXPECT_FALSE(tag.HasTag(""));
    auto variable = std::make_shared<TagsVariable>();
    variable->tags = " bombs ; top,left ";
    tag.SetupVariable(variable);
    // The match is exact: upper and lower case differ, the asked text is not trimmed, and a part
    // of a tag does not count.
    EXPECT_FALSE(tag.HasTag("Top"));
    EXPECT_FALSE(tag.HasTag(" top"));
    EXPECT_FALSE(tag.HasTag("to"));
    // Other variables change nothing.
    tag.SetupVariable(std::make_shared<CoordinateVariable>());
    // The three tags from the earlier variable are still there after a variable of another type
    // was passed in.
    EXPECT_EQ(tag.tags->size(), 3u);
}

// Loads a single slot tag under the ID "Tag" into the content storage, so that a design can refer
// to it by that ID.
struct SlotTagDesign : ::testing::Test {
    void SetUp() override {
        LevelContent::storage().LoadText(R"( {{"type":"KMatchThree.Core.SlotTag","ID":"Tag"}})");
    }
    // The storage is reached through a static call and outlives the test, so it is reloaded to
    // keep the loaded entry out of other tests.
    void TearDown() override { LevelContent::storage().Reload(); }
};

TEST_F(SlotTagDesign, ADesignReadsItsTagsFromTheLevelFile) {
    ContentInfo design;
    // Fills the existing design in place. Its ID matches the entry that the fixture loaded.
    Serializator::FromTextData(design,
                               R"( {"type":"KMatchThree.Core.ContentInfo","ID":"Tag","tags":"top;bombs"})");
    auto variable = design.GetVariable<TagsVariable>();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->tags, "top;bombs");
    // The tags are written as a plain field of the design, not as a nested variable object, so the
    // text has the same shape as the one read.
    EXPECT_EQ(
        Serializator::ToTextData(design),
        " {\n\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\"ID\":\"Tag\",\n\t\"tags\":\"top;bombs\"\n}");
    SlotTag tag;
    // Takes the same path as SetupVariable in the test above, but starts from the whole design.
    tag.ApplyDesign(design);
    EXPECT_TRUE(tag.HasTag("bombs"));
}

TEST(SlotTag, ATargetCoordinateIsNullUntilSetAndFollowsTheEditorsMoves) {
    CoordinateVariable variable;
    EXPECT_TRUE(variable.value.IsNull());
    EXPECT_EQ(Serializator::ToTextData(variable),
              " {\n\t\"type\":\"KMatchThree.Core.CoordinateVariable\",\n\t\"value\":\"null\"\n}");
    // The text form is column, "x", row: "4x1" is column 4, row 1. An unset coordinate is written
    // as "null".
    auto stored = Serializator::FromTextData<CoordinateVariable>(
        R"( {"type":"KMatchThree.Core.CoordinateVariable","value":"4x1"})");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->value, GridPoint(4, 1));

    // A move or removal counts only if it concerns the stored coordinate. (2, 2) is not (4, 1), so
    // neither of the next two calls changes the value.
    stored->MoveSlot(GridPoint(2, 2), GridPoint(3, 3));
    EXPECT_EQ(stored->value, GridPoint(4, 1));
    stored->RemoveSlot(GridPoint(2, 2));
    EXPECT_EQ(stored->value, GridPoint(4, 1));
    // Now the moved slot is the stored one, so the value follows it to (0, 5). Removing that slot
    // then resets the value to null.
    stored->MoveSlot(GridPoint(4, 1), GridPoint(0, 5));
    EXPECT_EQ(stored->value, GridPoint(0, 5));
    stored->RemoveSlot(GridPoint(0, 5));
    EXPECT_TRUE(stored->value.IsNull());
}

TEST(SlotTag, KindsCarryTheirColourMarksFromTheTableOfSixteen) {
    // The green and blue parts are 235/255 and 4/255.
    const Color yellow(1, 0.92156863f, 0.015686275f);
    struct Case {
        std::string kind;
        Color symbol, background;
    };
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    for (auto& item : std::vector<Case>{
             {"KMatchThree.Core.SlotTag", yellow, Color(0.5f, 0, 0)},
             {"KMatchThree.Core.Jelly", Color(0, 0.5f, 0), Color(0, 1, 1)},
             {"KMatchThree.Core.ChipGeneratorCharge", Color(1, 1, 1), Color(0, 0.5f, 0)},
             {"KMatchThree.Core.DefaultChipGenerator", Color(1, 1, 1), Color(0, 0, 0)},
             {"KMatchThree.Core.ExtendedChipGenerator", yellow, Color(0, 0, 0)},
         }) {
        // The lookup goes by full name, so a kind has to be registered in the catalog under
        // exactly this text.
        const auto* type = catalog.FindByFullName(item.kind);
        ASSERT_NE(type, nullptr) << item.kind;
        std::vector<std::shared_ptr<SlotTagAttribute>> marks;
        for (auto& attribute : type->Attributes(true))
            if (auto mark = std::dynamic_pointer_cast<SlotTagAttribute>(attribute)) marks.push_back(mark);
        // A kind can carry other attributes, which the cast filters out. Exactly one mark must
        // remain before marks[0] is read.
        ASSERT_EQ(marks.size(), 1u) << item.kind;
        EXPECT_EQ(marks[0]->GetSymbolColor(), item.symbol) << item.kind;
        EXPECT_EQ(marks[0]->GetBackgroundColor(), item.background) << item.kind;
        EXPECT_EQ(marks[0]->priority, 0);
    }
    // Entry 6 is about half as bright as the yellow above: 0.92 / 2 = 0.46.
    EXPECT_EQ(SlotTagAttribute::GetColor(6), Color(0.5f, 0.46f, 0.008f));
    EXPECT_EQ(SlotTagAttribute::GetColor(8), Color(0.25f, 0.25f, 0.25f));
    // Valid indices run from 0 to 15. -1 and 16 lie just outside on either side, and an index out
    // of range gives a fully transparent colour instead of an error.
    for (int outside : {-1, 16, 1000})
        EXPECT_EQ(SlotTagAttribute::GetColor(outside), Color(0, 0, 0, 0)) << outside;
    // The bad index 99 is accepted when the attribute is made and shows up as the transparent
    // colour when the background is asked for.
    EXPECT_EQ(SlotTagAttribute(3, 99, 7).GetBackgroundColor(), Color(0, 0, 0, 0));
}

} // namespace
