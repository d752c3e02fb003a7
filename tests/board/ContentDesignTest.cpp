/*
 * Checks content designs, which pair a prototype with the variable values that go with it. The
 * types that the prototype declares decide which variables a design gets; they are made on
 * request, filled from the stored keys and written back into the same block. ApplyDesign then
 * hands them to a content object through SetupVariable. A design whose prototype is missing or
 * dead can still be read, but has no base type and no variables.
 */
#include "board/ContentIDVariable.h"
#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "level/BoosterSetVariable.h"
#include "level/CollectionSizeVariable.h"
#include "tests/board/BoardCatalogue.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace KMatchThree::Core;
using BoardDesignTests::BoardCatalogueTest;
using Kovrel::Serialization::Serializator;
using PindlewoodTests::LogCapture;

class ContentDesignTest : public BoardCatalogueTest {
protected:
    // Uses the short type name, while Write gives the full one, so these tests also show that
    // reading accepts the short form. The entries must not end with a comma, as the closing brace
    // follows them.
    static std::string Block(const std::string& entries) {
        return " {\n\t\"type\":\"ContentInfo\",\n" + entries + "\n}";
    }
};

TEST_F(ContentDesignTest, VariablesFollowThePrototypesDeclarationsAndWriteIntoTheDesignsBlock) {
    auto prototype = Prototype<LevelContent>("ColorBlock");
    ContentInfo design(prototype);
    EXPECT_EQ(design.ID(), "ColorBlock");
    EXPECT_EQ(design.BaseType, &Kovrel::Utilities::TypeOf<KMatchThree::Core::Block>());
    // Nothing is made before it is asked for.
    EXPECT_EQ(Write(design), " {\n\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\"ID\":\"ColorBlock\"\n}");

    // This first request makes the variables, and from here on their keys appear in the written
    // text.
    auto& variables = design.Variables();
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ColoredVariable>(variables[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<LayeredVariable>(variables[1]));
    // The same list comes back on a second call, so values set through GetVariable are the ones
    // that Write stores.
    EXPECT_EQ(&design.Variables(), &variables);
    EXPECT_EQ(design.GetVariable<LayeredVariable>(), variables[1]);
    design.GetVariable<ColoredVariable>()->info = ItemColorInfo::ByID(2);
    design.GetVariable<LayeredVariable>()->count = 3;
    // The variables add their keys beside "ID" in declaration order: the colour as an "info"
    // block, where ByID(2) becomes "t" 1 with "ID" 2, then the layer count under "layers".
    const std::string text =
        " {\n\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\"ID\":\"ColorBlock\",\n\t\"info\":{\n"
        "\t\t\"type\":\"KMatchThree.Core.ItemColorInfo\",\n\t\t\"t\":\"1\",\n\t\t\"ID\":\"2\"\n\t},\n"
        "\t\"layers\":\"3\"\n}";
    EXPECT_EQ(Write(design), text);

    auto read = Read<ContentInfo>(text);
    // The stored ID leads back to the same prototype object, not to a copy.
    EXPECT_EQ(read->Reference, prototype);
    EXPECT_EQ(read->GetVariable<ColoredVariable>()->info, ItemColorInfo::ByID(2));
    EXPECT_EQ(read->GetVariable<LayeredVariable>()->count, 3);
    EXPECT_EQ(Write(*read), text);
}

TEST_F(ContentDesignTest, MissingKeysGiveTheDefaultsAndForeignKeysAreIgnored) {
    // Capturing starts before the first read, so that a message about a missing or foreign key
    // would be noticed.
    LogCapture log;
    auto onlyID = Read<ContentInfo>(Block("\t\"ID\":\"ColorBlock\""));
    EXPECT_EQ(onlyID->GetVariable<ColoredVariable>()->info, ItemColorInfo::Unknown);
    EXPECT_EQ(onlyID->GetVariable<LayeredVariable>()->count, 1);

    // "count" belongs to no variable of a chip.
    auto chip = Read<ContentInfo>(Block("\t\"ID\":\"Chip\",\n\t\"count\":\"7\",\n\t\"layers\":\"4\""));
    // A chip declares just the colour variable, so neither "count" nor "layers" has anywhere to
    // go.
    ASSERT_EQ(chip->Variables().size(), 1u);
    EXPECT_FALSE(chip->GetVariable<CountVariable>());
    EXPECT_FALSE(chip->GetVariable<LayeredVariable>());
    // The ignored keys are gone from the new text, so reading and writing a design drops them for
    // good. The unknown colour is stored as "t" 0 without an "ID".
    EXPECT_EQ(Write(*chip),
              " {\n\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\"ID\":\"Chip\",\n\t\"info\":{\n"
              "\t\t\"type\":\"KMatchThree.Core.ItemColorInfo\",\n\t\t\"t\":\"0\"\n\t}\n}");
    EXPECT_TRUE(log.Texts().empty());

    // A colour block with "t" 1 and no "ID" is the known colour 0.
    auto known = Read<ContentInfo>(Block("\t\"ID\":\"Chip\",\n\t\"info\":{\n\t\t\"type\":\"KMatchThree.Core."
                                         "ItemColorInfo\",\n\t\t\"t\":\"1\"\n\t}"));
    EXPECT_EQ(known->GetVariable<ColoredVariable>()->info, ItemColorInfo::ByID(0));
}

TEST_F(ContentDesignTest, AMissingPrototypeLeavesADesignWithoutKindOrVariables) {
    LogCapture log;
    // Three ways to have no prototype: a name that the storage lacks, an "ID" key without a value,
    // and no "ID" key at all.
    for (const char* entries :
         {"\t\"ID\":\"Ghost\",\n\t\"layers\":\"2\"", "\t\"ID\":", "\t\"layers\":\"2\""}) {
        SCOPED_TRACE(entries);
        auto design = Read<ContentInfo>(Block(entries));
        ASSERT_TRUE(design);
        EXPECT_FALSE(design->Reference);
        // The name is not kept when the lookup fails, which is why "Ghost" can't be written back
        // below.
        EXPECT_FALSE(design->ID());
        EXPECT_FALSE(design->BaseType);
        EXPECT_TRUE(design->Variables().empty());
        // Held by the level or the script, such a design is stored with no ID.
        EXPECT_EQ(Write(*design), " {\n\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\"ID\":\n}");
    }
    // A name that the storage lacks is said, once; a design without a name is not.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"A content design names the prototype \"Ghost\", which the "
                                                    "content storage \"LevelContent\" does not hold"});
    log.Clear();

    // A dead prototype counts as a missing one.
    auto box = Prototype<LevelContent>("Box");
    // The storage still finds Box after Kill, so the message differs from the one for an unknown
    // name.
    box->Kill();
    auto design = Read<ContentInfo>(Block("\t\"ID\":\"Box\",\n\t\"layers\":\"2\""));
    EXPECT_FALSE(design->Reference);
    EXPECT_FALSE(design->BaseType);
    EXPECT_TRUE(design->Variables().empty());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"A content design names the prototype \"Box\", which is no longer alive"});
}

TEST_F(ContentDesignTest, ReadingAnotherPrototypeIntoADesignMakesItsOwnVariables) {
    ContentInfo design(Prototype<LevelContent>("Limiter"));
    // Asking for the variable makes the limiter's set, so there are old variables for the next
    // read to replace.
    design.GetVariable<CountVariable>()->value = 9;
    // The "count" key fits the old prototype but not Box, so it must neither be read nor keep the
    // old variable alive.
    Serializator::FromTextData(design, Block("\t\"ID\":\"Box\",\n\t\"count\":\"2\""));
    EXPECT_EQ(design.ID(), "Box");
    EXPECT_FALSE(design.GetVariable<CountVariable>());
    EXPECT_EQ(design.GetVariable<LayeredVariable>()->count, 1);
}

TEST_F(ContentDesignTest, GivenVariablesAreKeptAsTheyAre) {
    auto count = std::make_shared<CountVariable>();
    count->value = 4;
    // The given list takes the place of the declared types: a chip declares a colour, yet this
    // design holds just the count.
    ContentInfo design(Prototype<LevelContent>("Chip"), {count});
    ASSERT_EQ(design.Variables().size(), 1u);
    // The design keeps the caller's object itself, so a later change to it shows in the design
    // too.
    EXPECT_EQ(design.Variables()[0], count);
    EXPECT_FALSE(design.GetVariable<ColoredVariable>());
    // A null prototype passed to the constructor is an error, whereas a design made without
    // arguments is simply empty.
    EXPECT_THROW(ContentInfo(nullptr), Kovrel::NullReferenceError);
    ContentInfo empty;
    EXPECT_TRUE(empty.Variables().empty());
    EXPECT_FALSE(empty.ID());
}

TEST_F(ContentDesignTest, LevelRunVariablesStoreTheirKeys) {
    auto goal = Read<ContentInfo>(Block("\t\"ID\":\"Goal\",\n\t\"colall\":\"1\",\n\t\"colcount\":\"30\",\n"
                                        "\t\"set\":{\n\t\t\"Hammer\"\n\t}"));
    auto size = goal->GetVariable<CollectionSizeVariable>();
    // With "colall" set the count is not read and not written.
    EXPECT_TRUE(size->all);
    // The 10 is the default, not the 30 from the text.
    EXPECT_EQ(size->count, 10);
    EXPECT_EQ(Write(*goal),
              " {\n\t\"type\":\"KMatchThree.Core.ContentInfo\",\n\t\"ID\":\"Goal\",\n\t\"colall\":\"1\",\n"
              "\t\"set\":{\n\t\t\"Hammer\"\n\t}\n}");
    // Clearing the flag brings the count back into the text, with the default it kept while
    // "colall" was set.
    size->all = false;
    EXPECT_NE(Write(*goal).find("\t\"colall\":\"0\",\n\t\"colcount\":\"10\",\n"), std::string::npos);

    // The booster list is one object: reading refills it in place, so whoever took it sees it.
    auto set = goal->GetVariable<BoosterSetVariable>();
    // A second handle to the list, taken before the read, stands for a holder elsewhere.
    auto list = set->IDs;
    Serializator::FromTextData(*set, " {\n\t\"set\":{\n\t\t\"Bomb\",\n\t\t\"Mix\"\n\t}\n}");
    EXPECT_EQ(set->IDs, list);
    // "Hammer" is gone, so the refill empties the list first and doesn't append.
    EXPECT_EQ(*list, (std::vector<std::string>{"Bomb", "Mix"}));

    // Keys differ by case: "ID" names the prototype, while "id" fills the limiter's own content ID
    // variable.
    auto limiter = Read<ContentInfo>(Block("\t\"ID\":\"Limiter\",\n\t\"count\":\"3\",\n\t\"id\":\"Chip\""));
    EXPECT_EQ(limiter->GetVariable<CountVariable>()->value, 3);
    EXPECT_EQ(limiter->GetVariable<ContentIDVariable>()->id, "Chip");
    auto defaults = Read<ContentInfo>(Block("\t\"ID\":\"Limiter\""));
    EXPECT_EQ(defaults->GetVariable<CountVariable>()->value, 1);
    EXPECT_FALSE(defaults->GetVariable<ContentIDVariable>()->id);
}

TEST_F(ContentDesignTest, ApplyingADesignHandsEveryVariableToTheContentInOrder) {
    class Recorder final : public LevelExtension {
    public:
        Kovrel::Routine GetVariblesTypes() const override {
            // Yields the base class's routine as a nested step, and GetVariables flattens it. The
            // base adds no types here, as the expected list at the end has just the two below.
            co_yield LevelExtension::GetVariblesTypes();
            co_yield &Kovrel::Utilities::TypeOf<CountVariable>();
            co_yield &Kovrel::Utilities::TypeOf<ContentIDVariable>();
        }
        void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override {
            // Keeps the shared pointers, so the comparison below is by object and shows that the
            // design's own variables are passed on, not copies.
            seen.push_back(variable);
        }
        std::vector<std::shared_ptr<ContentInfoVariable>> seen;
    };
    ContentInfo design(Prototype<LevelContent>("Limiter"));
    Recorder content;
    // The variables come from the design, whose prototype is the limiter; the recorder's own
    // declarations are checked separately through GetVariables.
    content.ApplyDesign(design);
    EXPECT_EQ(content.seen, design.Variables());
    EXPECT_EQ(content.GetVariables(), (std::vector<const Kovrel::Utilities::TypeInfo*>{
                                          &Kovrel::Utilities::TypeOf<CountVariable>(),
                                          &Kovrel::Utilities::TypeOf<ContentIDVariable>()}));
}

} // namespace
