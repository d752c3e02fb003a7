/*
 * Checks how stored objects are written under a type name, found again by that name, created and
 * filled. SampleLevel and GoldenLevel give the same level as an object and as text, so a change to
 * one needs the same change in the other. The other tests feed small documents to Serializator or
 * Reader, or clone objects, and compare the results together with the captured log. They separate
 * two ways of failing: a nested object or list item that cannot be read is logged and dropped,
 * while filling an existing object, or asking for a whole document as the wrong class, throws to
 * the caller.
 */
#include "serialization/ISerializableExtensions.h"
#include "serialization/Serializator.h"
#include "serialization/TypeNamePacker.h"
#include "tests/TestTypes.h"
#include "tests/platform/LogCapture.h"
#include "utility/KDebug.h"

#include <gtest/gtest.h>

namespace {

using namespace Kovrel::Serialization;
using namespace PindlewoodTests;
using Kovrel::Utilities::TypeOf;

class StoredObjects : public ::testing::Test {
protected:
    // Messages add up during a test, so the loops over rows call Clear before each row to count
    // that row's messages alone.
    PindlewoodTests::LogCapture hub;
};

// Builds a new tree on each call, so a test may change its level without affecting another one.
// The tags and the script are left unset on purpose: the golden text shows how an empty list and a
// null object are written.
std::shared_ptr<TestLevel> SampleLevel() {
    auto level = std::make_shared<TestLevel>();
    level->size = {9, 9};
    level->seed = 42;
    level->name = "Meadow \"1\"";
    auto first = std::make_shared<TestSlot>();
    first->coordinate = {0, 0};
    first->content.push_back(std::make_shared<TestContent>());
    first->content[0]->id = "Chip";
    auto second = std::make_shared<TestSlot>();
    second->coordinate = {1, 0};
    // Stored in a list of base class pointers, so the text has to name the derived class for
    // layers to come back.
    auto block = std::make_shared<TestDerivedContent>();
    block->id = "Block";
    block->layers = 2;
    second->content.push_back(block);
    // This content gets no id, which gives the golden text its "ID": entry with nothing after the
    // colon.
    second->content.push_back(std::make_shared<TestContent>());
    level->slots = {first, second};
    level->stars.Add("1", 50);
    level->stars.Add("2", 100);
    level->goal.a = 3;
    level->goal.b = "moves";
    return level;
}

// Compared byte for byte, including the space before the first brace and the absence of a line
// break at the end. A null value is a key and a colon with nothing behind them, an empty list is a
// block around one indented blank line, and list items are blocks without a key. The dictionary of
// stars has no type entry, whereas the nested goal record does.
constexpr const char* GoldenLevel = " {\n"
                                    "\t\"type\":\"PindlewoodTests.TestLevel\",\n"
                                    "\t\"size\":\"9x9\",\n"
                                    "\t\"seed\":\"42\",\n"
                                    "\t\"name\":\"Meadow \\\"1\\\"\",\n"
                                    "\t\"slots\":{\n"
                                    "\t\t{\n"
                                    "\t\t\t\"type\":\"PindlewoodTests.TestSlot\",\n"
                                    "\t\t\t\"coordinate\":\"0x0\",\n"
                                    "\t\t\t\"content\":{\n"
                                    "\t\t\t\t{\n"
                                    "\t\t\t\t\t\"type\":\"PindlewoodTests.TestContent\",\n"
                                    "\t\t\t\t\t\"ID\":\"Chip\"\n"
                                    "\t\t\t\t}\n"
                                    "\t\t\t}\n"
                                    "\t\t},\n"
                                    "\t\t{\n"
                                    "\t\t\t\"type\":\"PindlewoodTests.TestSlot\",\n"
                                    "\t\t\t\"coordinate\":\"1x0\",\n"
                                    "\t\t\t\"content\":{\n"
                                    "\t\t\t\t{\n"
                                    "\t\t\t\t\t\"type\":\"PindlewoodTests.TestDerivedContent\",\n"
                                    "\t\t\t\t\t\"ID\":\"Block\",\n"
                                    "\t\t\t\t\t\"layers\":\"2\"\n"
                                    "\t\t\t\t},\n"
                                    "\t\t\t\t{\n"
                                    "\t\t\t\t\t\"type\":\"PindlewoodTests.TestContent\",\n"
                                    "\t\t\t\t\t\"ID\":\n"
                                    "\t\t\t\t}\n"
                                    "\t\t\t}\n"
                                    "\t\t}\n"
                                    "\t},\n"
                                    "\t\"stars\":{\n"
                                    "\t\t\"1\":\"50\",\n"
                                    "\t\t\"2\":\"100\"\n"
                                    "\t},\n"
                                    "\t\"tags\":{\n"
                                    "\t\t\n"
                                    "\t},\n"
                                    "\t\"goal\":{\n"
                                    "\t\t\"type\":\"PindlewoodTests.TestRecord\",\n"
                                    "\t\t\"a\":\"3\",\n"
                                    "\t\t\"b\":\"moves\"\n"
                                    "\t},\n"
                                    "\t\"script\":\n"
                                    "}";

TEST_F(StoredObjects, NestedRecordIsWrittenToTheGoldenTextAndReadBackEqual) {
    EXPECT_EQ(Serializator::ToTextData(*SampleLevel()), GoldenLevel);

    auto read = Serializator::FromTextData<TestLevel>(GoldenLevel);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->size, (Platform::GridPoint{9, 9}));
    EXPECT_EQ(read->seed, 42);
    EXPECT_EQ(read->name, "Meadow \"1\"");
    ASSERT_EQ(read->slots.size(), 2u);
    ASSERT_EQ(read->slots[1]->content.size(), 2u);
    // The list only promises the base class; the cast succeeds only if the reader created the
    // class named in the item's type entry.
    auto* block = dynamic_cast<TestDerivedContent*>(read->slots[1]->content[0].get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->layers, 2);
    // The empty "ID": entry comes back as a null text, not as an empty one.
    EXPECT_EQ(read->slots[1]->content[1]->id, std::nullopt);
    EXPECT_EQ(read->stars.Keys(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(read->stars.At("2"), 100);
    EXPECT_TRUE(read->tags.empty());
    // Compared with the goal of a second, freshly built sample, as the first one was a temporary.
    EXPECT_EQ(read->goal, SampleLevel()->goal);
    EXPECT_EQ(read->script, nullptr);
    // Writing the read object again must give the same text, so a field lost or altered on the way
    // would show here even if it has no check above.
    EXPECT_EQ(Serializator::ToTextData(*read), GoldenLevel);
    EXPECT_EQ(hub.Count(), 0u);
}

TEST_F(StoredObjects, AMissingKeyKeepsTheFieldAndAnEmptyOneResetsIt) {
    auto level = SampleLevel();
    // This form fills the object it is given, so the text needs no type entry. The seed goes from
    // 42 to 0 because its key is present without a value, the size becomes 2x3, and the name stays
    // because its key is missing.
    Serializator::FromTextData(*level, R"( {"seed":,"size":"2x3"})");
    EXPECT_EQ(level->seed, 0);
    EXPECT_EQ(level->size, (Platform::GridPoint{2, 3}));
    EXPECT_EQ(level->name, "Meadow \"1\"");
    // ReadCollection gives an empty list for a missing key, so the level's lists are replaced.
    EXPECT_TRUE(level->slots.empty());

    // An empty text leaves an existing object as it is, while the form that creates an object
    // returns null. Neither counts as an error, so nothing is logged.
    Serializator::FromTextData(*level, "");
    EXPECT_EQ(level->size, (Platform::GridPoint{2, 3}));
    EXPECT_EQ(Serializator::FromTextData<TestLevel>(""), nullptr);
    EXPECT_EQ(hub.Count(), 0u);
}

// Short names are accepted on reading; writing always uses the full name.
TEST_F(StoredObjects, ShortNamesAreReadAndFullNamesWritten) {
    struct Row {
        const char* type;
        const char* writtenType; // none: the name is not accepted
    };
    // A nested class is found by its inner name alone, but written with its outer class and a plus
    // sign: Inner becomes PindlewoodTests.TestOuter+Inner. TestSlot goes by SlotDesign as its
    // short name, though it too is written in full.
    for (Row row :
         {Row{"PindlewoodTests.TestContent", "PindlewoodTests.TestContent"},
          Row{"TestContent", "PindlewoodTests.TestContent"}, Row{"SlotDesign", "PindlewoodTests.TestSlot"},
          Row{"PindlewoodTests.TestSlot", "PindlewoodTests.TestSlot"},
          Row{"Inner", "PindlewoodTests.TestOuter+Inner"},
          Row{"PindlewoodTests.TestOuter+Inner", "PindlewoodTests.TestOuter+Inner"},
          // A class marked with SerializeAs is not found by its bare name.
          Row{"TestSlot", nullptr},
          // The mark does not pass to a derived class.
          Row{"TestDerivedContent", nullptr},
          // Names are case-sensitive.
          Row{"testcontent", nullptr}}) {
        hub.Clear();
        // Read as the common base, so a row can fail only because its name is not found, never
        // because the class found is the wrong one.
        auto object =
            Serializator::FromTextData<ISerializable>(std::string(" {\"type\":\"") + row.type + "\"}");
        if (row.writtenType) {
            ASSERT_NE(object, nullptr) << row.type;
            // The text before the name is 12 characters long: a space, the brace, a line break, a
            // tab, then "type" in quotes, the colon and the opening quote. The comparison stops at
            // the end of the name.
            EXPECT_EQ(Serializator::ToTextData(*object).substr(0, 12 + std::string(row.writtenType).size()),
                      std::string(" {\n\t\"type\":\"") + row.writtenType)
                << row.type;
            EXPECT_EQ(hub.Count(), 0u);
        } else {
            EXPECT_EQ(object, nullptr) << row.type;
            EXPECT_EQ(hub.Texts(),
                      std::vector<std::string>{std::string("Uknown type for deserialization: ") + row.type});
        }
    }
}

TEST_F(StoredObjects, TypeEntryErrors) {
    struct Row {
        const char* text;
        const char* message;
    };
    const char* missing = "'type' parameter is empty or doesn't exist";
    // A missing type, an empty one, one without a value and one that is a block all give the same
    // message, since none of them supplies a name. The fifth row has its type after another entry,
    // which shows that the type need not come first.
    for (Row row :
         {Row{R"( {"ID":"x"})", missing}, Row{R"( {"type":"","ID":"x"})", missing},
          Row{R"( {"type":,"ID":"x"})", missing}, Row{R"( {"type":{"a":"b"},"ID":"x"})", missing},
          Row{R"( {"ID":"x","type":"No.Such.Class"})", "Uknown type for deserialization: No.Such.Class"},
          // A lookup that failed is remembered and fails the same way again.
          Row{R"( {"type":"No.Such.Class"})", "Uknown type for deserialization: No.Such.Class"}}) {
        hub.Clear();
        EXPECT_EQ(Serializator::FromTextData<ISerializable>(row.text), nullptr) << row.text;
        // Compares the whole list of messages, so a second message for the same failure would fail
        // the row too.
        EXPECT_EQ(hub.Texts(), std::vector<std::string>{row.message}) << row.text;
    }
}

TEST_F(StoredObjects, ClassesThatCannotBeStoredFailWithALoggedError) {
    // An interface cannot be created; a registered class that is not a stored class cannot be
    // filled.
    for (const char* type : {"Kovrel.Serialization.ISerializable", "PindlewoodTests.DiscoveryRound"}) {
        hub.Clear();
        EXPECT_EQ(Serializator::FromTextData<ISerializable>(std::string(" {\"type\":\"") + type + "\"}"),
                  nullptr);
        // Only the number of messages is checked, as the two classes fail for different reasons.
        EXPECT_EQ(hub.Count(), 1u) << type;
    }
}

TEST_F(StoredObjects, ADocumentOfAnotherClassIsAnInvalidCastForTheTypedRead) {
    // The object asked for is the whole document, so a wrong class is thrown to the caller and not
    // logged. The keyed read in the next test treats the same mismatch differently.
    EXPECT_THROW(Serializator::FromTextData<TestSlot>(R"( {"type":"PindlewoodTests.TestContent"})"),
                 Kovrel::InvalidCastError);
    // The set-up callback is only called for an object of the requested class.
    int calls = 0;
    EXPECT_THROW(Serializator::FromTextData<TestSlot>(R"( {"type":"PindlewoodTests.TestContent"})",
                                                      [&](TestSlot&) { ++calls; }),
                 Kovrel::InvalidCastError);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hub.Count(), 0u);
}

TEST_F(StoredObjects, AKeyedReadOfAnotherClassGivesNone) {
    Reader reader(R"( {"c":{"type":"PindlewoodTests.TestSlot","coordinate":"1x1"}})");
    // Starts out as a real object, so the null below shows that a failed read clears the variable
    // and does not keep the old object.
    auto content = std::make_shared<TestContent>();
    EXPECT_FALSE(reader.Read("c", content));
    EXPECT_EQ(content, nullptr);
    // Without a callback the mismatch is silent; false and the null pointer are the only signs of
    // it.
    EXPECT_EQ(hub.Count(), 0u);

    // With a set-up callback the mismatch is a logged cast error, and the callback never runs.
    int calls = 0;
    EXPECT_FALSE(reader.Read<std::shared_ptr<TestContent>>("c", content, [&](TestContent&) { ++calls; }));
    // The earlier read already left this null, so the check shows only that the slot was not
    // handed over as a content.
    EXPECT_EQ(content, nullptr);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(hub.Count(), 1u);
    EXPECT_EQ(hub.Kinds()[0], Kovrel::KDebug::MessageKind::Exception);
    // Searches for the phrase only, so the message may carry more text around it.
    EXPECT_NE(hub.Texts()[0].find("Specified cast is not valid"), std::string::npos);
}

TEST_F(StoredObjects, TheSetupCallbackRunsBeforeTheFieldsAreRead) {
    // The start value tells two cases apart: if the callback never ran, "unset" would remain, and
    // if it ran after the fields were read, "Chip" would be seen.
    std::optional<std::string> seen = "unset";
    auto content = Serializator::FromTextData<TestContent>(R"( {"type":"TestContent","ID":"Chip"})",
                                                           [&](TestContent& fresh) { seen = fresh.id; });
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(seen, std::nullopt);
    EXPECT_EQ(content->id, "Chip");

    // A callback that itself reads a stored object does not disturb the object being filled.
    Reader reader(R"( {"slot":{"type":"SlotDesign","coordinate":"4x4"}})");
    std::shared_ptr<TestSlot> slot;
    // The callback reads another document while the slot is still waiting for its fields. The
    // coordinate must afterwards come from the slot's own entries, not from those of the inner
    // document.
    ASSERT_TRUE(reader.Read<std::shared_ptr<TestSlot>>("slot", slot, [](TestSlot& fresh) {
        auto other = Serializator::FromTextData<TestContent>(R"( {"type":"TestContent","ID":"x"})");
        fresh.content.push_back(other);
    }));
    EXPECT_EQ(slot->coordinate, (Platform::GridPoint{4, 4}));
    // TestSlot reads its content list again, which replaces what the callback put there.
    EXPECT_TRUE(slot->content.empty());
}

// One bad item of a list is logged and skipped; the items around it are kept.
TEST_F(StoredObjects, BadItemsOfAListAreSkippedAndLogged) {
    // Five items, of which the first and the last are good. The second has no type, the third
    // throws while it reads its fields, and the fourth names a class that does not fit the list.
    Reader reader(R"( {"l":{
        {"type":"PindlewoodTests.TestFragile","n":"1"},
        {"n":"2"},
        {"type":"PindlewoodTests.TestFragile","n":"3","fail":"1"},
        {"type":"Kovrel.Serialization.ISerializable"},
        {"type":"PindlewoodTests.TestFragile","n":"5"}
    },"after":"7"})");
    // The items are created during ToList, so the messages appear in the order of the items.
    auto items = reader.ReadCollection<std::shared_ptr<TestFragile>>("l").ToList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->n, 1);
    EXPECT_EQ(items[1]->n, 5);
    // The abstract contract is not a TestFragile: nothing is created for it, and the list says
    // it left it out.
    ASSERT_EQ(hub.Count(), 3u);
    EXPECT_EQ(hub.Texts()[0], "'type' parameter is empty or doesn't exist");
    EXPECT_EQ(hub.Texts()[1], "fragile record failed");
    // The item number counts from 1 and includes the items skipped before it, so the contract is
    // item 4 although only one object had been kept by then.
    EXPECT_EQ(hub.Texts()[2], "The list \"l\" holds a Kovrel.Serialization.ISerializable (item 4), not a "
                              "PindlewoodTests.TestFragile; it is left out");
    // The key behind the list is still found, so the bad items do not spoil the rest of the
    // document.
    EXPECT_EQ(reader.Read<int>("after"), 7);
}

// An error inside a nested object's Deserialize drops that object; the enclosing one goes on.
TEST_F(StoredObjects, AFailingNestedObjectIsDroppedAndTheRestRead) {
    Reader reader(R"( {"first":{"type":"PindlewoodTests.TestFragile","n":"3","fail":"1"},"second":"9"})");
    // Begins as a real object, so that the null after the read proves it was cleared.
    auto fragile = std::make_shared<TestFragile>();
    EXPECT_FALSE(reader.Read("first", fragile));
    EXPECT_EQ(fragile, nullptr);
    EXPECT_EQ(reader.Read<int>("second"), 9);
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{"fragile record failed"});
    // Filling an existing object lets the error pass to the caller.
    TestFragile existing;
    EXPECT_THROW(reader.Deserialize("first", existing), std::runtime_error);
    // Nothing is rolled back: n was read before the error, so an object that failed to fill keeps
    // the values it had received up to then.
    EXPECT_EQ(existing.n, 3);
}

// An error while an object writes itself is logged; its block is closed and the document goes on.
TEST_F(StoredObjects, AnErrorWhileWritingClosesTheBlockAndIsLogged) {
    std::vector<std::shared_ptr<TestFragile>> list{std::make_shared<TestFragile>(),
                                                   std::make_shared<TestFragile>()};
    // A negative n makes the object throw while it writes itself, after n has gone into the text.
    // That is why the expected block still holds "n":"-1" and is closed like the healthy one after
    // it.
    list[0]->n = -1;
    list[1]->n = 2;
    EXPECT_EQ(Serializator::ToTextData(list), " {\n"
                                              "\t{\n"
                                              "\t\t\"type\":\"PindlewoodTests.TestFragile\",\n"
                                              "\t\t\"n\":\"-1\"\n"
                                              "\t},\n"
                                              "\t{\n"
                                              "\t\t\"type\":\"PindlewoodTests.TestFragile\",\n"
                                              "\t\t\"n\":\"2\"\n"
                                              "\t}\n"
                                              "}");
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{"fragile record failed to write"});

    // A clone receives what was written before the error.
    hub.Clear();
    // The clone is made by way of the written form, so the write error is logged once more and the
    // copy is filled from the shortened block. The failure does not turn the result into null.
    auto copy = ISerializableExtensions::Clone(list[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->n, -1);
    EXPECT_EQ(hub.Count(), 1u);
}

TEST_F(StoredObjects, CloneIsADeepCopyOfTheRuntimeClass) {
    auto slot = std::make_shared<TestSlot>();
    slot->coordinate = {2, 3};
    auto shared = std::make_shared<TestDerivedContent>();
    shared->id = "Jelly";
    shared->layers = 3;
    // Two references to one object become two separate copies.
    slot->content = {shared, shared};

    // Cloned through a pointer to the base, so the copy's class can only come from the object
    // itself.
    std::shared_ptr<ISerializable> asBase = slot;
    auto copy = std::dynamic_pointer_cast<TestSlot>(ISerializableExtensions::Clone(asBase));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, slot);
    EXPECT_EQ(copy->coordinate, slot->coordinate);
    ASSERT_EQ(copy->content.size(), 2u);
    auto* derived = dynamic_cast<TestDerivedContent*>(copy->content[0].get());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->layers, 3);
    EXPECT_NE(copy->content[0], shared);
    EXPECT_NE(copy->content[0], copy->content[1]);
    // Changing the copy must not reach the source, which it would if the content pointers had been
    // copied.
    copy->content[0]->id = "Changed";
    EXPECT_EQ(shared->id, "Jelly");

    // A class without fields still gives a real object, whereas a null pointer gives null and logs
    // nothing.
    auto empty = ISerializableExtensions::Clone(std::make_shared<TestEmpty>());
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(ISerializableExtensions::Clone(std::shared_ptr<TestSlot>()), nullptr);
    EXPECT_EQ(hub.Count(), 0u);
}

// A null item of a list of stored objects is written as a lone ':'; reading drops it and says so,
// so no holder of a list ever meets a null object.
TEST_F(StoredObjects, CloneDropsNullItemsAndSaysSo) {
    auto level = SampleLevel();
    // The null goes between the two sample slots, at index 1, which the message reports as item 2
    // because it counts from 1. Both real slots must survive.
    level->slots.insert(level->slots.begin() + 1, nullptr);
    auto copy = ISerializableExtensions::Clone(level);
    ASSERT_EQ(copy->slots.size(), 2u);
    EXPECT_NE(copy->slots[0], nullptr);
    EXPECT_NE(copy->slots[1], nullptr);
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{"The list \"slots\" holds an empty item (item 2); it is dropped"});
}

TEST_F(StoredObjects, ReadSerializableOfEmptyOrTypelessData) {
    // An empty document is no error and gives null without a message.
    EXPECT_EQ(Reader("").ReadSerializable(), nullptr);
    EXPECT_EQ(hub.Count(), 0u);
    EXPECT_NE(Reader(" {\"type\":\"PindlewoodTests.TestEmpty\"}").ReadSerializable(), nullptr);
    // Writing through a null pointer throws, while ToRaw below accepts null and returns an empty
    // text.
    EXPECT_THROW(Serializator::ToTextData(std::shared_ptr<TestSlot>()), Kovrel::NullReferenceError);
    EXPECT_EQ(Serializator::ToRaw(nullptr), "");
}

// Constructed generic classes: N<P,Q> with the full names of the arguments.
TEST_F(StoredObjects, GenericNamesResolveToTheConstructedClass) {
    const std::string pairName =
        "PindlewoodTests.TestPair<PindlewoodTests.TestContent,PindlewoodTests.TestRecord>";
    // The second argument is itself a generic name with a comma in it, so splitting at every comma
    // would break it into the wrong arguments.
    const std::string nestedName = "PindlewoodTests.TestPair<PindlewoodTests.TestContent," + pairName + ">";
    EXPECT_EQ(TypeNamePacker::PackType(TypeOf<TestContentPair>()), pairName);
    EXPECT_EQ(TypeNamePacker::PackType(TypeOf<TestNestedPair>()), nestedName);
    EXPECT_EQ(TypeNamePacker::PackType(TypeOf<TestOuter::Inner>()), "PindlewoodTests.TestOuter+Inner");
    // Compares addresses: resolving a name has to give the very type object that TypeOf returns
    // for the class, not an equal one.
    EXPECT_EQ(TypeNamePacker::UnpackType(nestedName), &TypeOf<TestNestedPair>());
    EXPECT_EQ(TypeNamePacker::UnpackType(pairName), &TypeOf<TestContentPair>());
    // An empty argument list resolves the base name alone.
    EXPECT_EQ(TypeNamePacker::UnpackType("PindlewoodTests.TestContent<>"), &TypeOf<TestContent>());
    // An unknown plain name gives null, but a known generic name with an unknown argument, or with
    // one argument where the pair takes two, throws.
    EXPECT_EQ(TypeNamePacker::UnpackType("No.Such"), nullptr);
    EXPECT_THROW(TypeNamePacker::UnpackType("PindlewoodTests.TestPair<PindlewoodTests.TestContent,No.Such>"),
                 std::runtime_error);
    EXPECT_THROW(TypeNamePacker::UnpackType("PindlewoodTests.TestPair<PindlewoodTests.TestContent>"),
                 std::runtime_error);

    // The inner pair's first is left null, so the text carries an empty entry inside a constructed
    // class and it must come back as null.
    auto nested = std::make_shared<TestNestedPair>();
    nested->first = std::make_shared<TestContent>();
    nested->second = std::make_shared<TestContentPair>();
    nested->second->second = std::make_shared<TestRecord>();
    nested->second->second->a = 8;
    std::string text = Serializator::ToTextData(*nested);
    // One character more than the 12 before the name, so that the closing quote is compared too
    // and a longer name would not pass.
    EXPECT_EQ(text.substr(0, 13 + nestedName.size()), " {\n\t\"type\":\"" + nestedName + "\"");
    auto read = Serializator::FromTextData<TestNestedPair>(text);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->second, nullptr);
    EXPECT_EQ(read->second->second->a, 8);
    EXPECT_EQ(read->second->first, nullptr);

    // A generic name whose argument is unknown is logged where it is read.
    EXPECT_EQ(Serializator::FromTextData<ISerializable>(
                  R"( {"type":"PindlewoodTests.TestPair<PindlewoodTests.TestContent,No.Such>"})"),
              nullptr);
    // The error that UnpackType throws for the same name above does not reach the caller here; it
    // ends as one message and a null object.
    EXPECT_EQ(hub.Count(), 1u);
}

TEST(TypeNames, ArgumentNamesSplitAtTheOuterCommas) {
    // The raw text is what stands between the outer angle brackets, without the brackets
    // themselves.
    struct Row {
        const char* raw;
        std::vector<std::string> names;
    };
    // A comma splits only outside all angle brackets. In A<B<C,D>,E>,F the first comma is two
    // brackets deep and the second one deep, so only the third splits, giving A<B<C,D>,E> and F.
    // An empty text gives no names at all, not one empty name.
    for (const Row& row :
         {Row{"P,Q<R,S>,T", {"P", "Q<R,S>", "T"}}, Row{"A<B<C,D>,E>,F", {"A<B<C,D>,E>", "F"}},
          Row{"P", {"P"}}, Row{"P,Q", {"P", "Q"}}, Row{"Q<R>", {"Q<R>"}}, Row{"", {}}})
        EXPECT_EQ(TypeNamePacker::ParseArgumentNames(row.raw), row.names) << row.raw;
}

} // namespace
