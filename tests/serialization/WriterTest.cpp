/*
 * Fixes the writer's output to the character, including tabs, commas and blank lines. The table
 * cases run a small function on one block inside a document, while the other tests mostly use
 * ToTextData, whose text has no final line break. Writers append to a string owned by the test and
 * finish their part when destroyed, so finished text is compared after their scope and an
 * unfinished one while they are open.
 */
#include "serialization/Serializator.h"
#include "tests/TestTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace Kovrel::Serialization;
using PindlewoodTests::TestContent;
using PindlewoodTests::TestSlot;

// The layout of a slot design holding one content design, byte for byte.
TEST(Writer, WritesTheDocumentLayout) {
    auto slot = std::make_shared<TestSlot>();
    slot->coordinate = {3, 5};
    auto content = std::make_shared<TestContent>();
    content->id = "Chip";
    slot->content.push_back(content);

    EXPECT_EQ(Serializator::ToTextData(*slot), " {\n"
                                               "\t\"type\":\"PindlewoodTests.TestSlot\",\n"
                                               "\t\"coordinate\":\"3x5\",\n"
                                               "\t\"content\":{\n"
                                               "\t\t{\n"
                                               "\t\t\t\"type\":\"PindlewoodTests.TestContent\",\n"
                                               "\t\t\t\"ID\":\"Chip\"\n"
                                               "\t\t}\n"
                                               "\t}\n"
                                               "}");

    // The slot shares this object, so the change shows in its next text. A null field keeps its
    // key and colon with nothing after them.
    content->id.reset();
    EXPECT_NE(Serializator::ToTextData(*slot).find("\t\t\t\"ID\":\n\t\t}"), std::string::npos);
}

struct LayoutCase {
    const char* name;
    // Receives a block that is already open and adds fields to it; the outer braces in `expected`
    // come from the test body.
    std::function<void(Writer&)> write;
    const char* expected;
};

class WriterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WriterLayout, GivesExactText) {
    std::string builder;
    {
        Writer document(builder, -1);
        Writer block = document.Subwriter();
        GetParam().write(block);
    }
    // The document writer adds a line break when it closes; documents are taken before it.
    ASSERT_FALSE(builder.empty());
    // Cuts off the final line break. On an empty string size() - 1 would wrap round, hence the
    // assertion before it.
    EXPECT_EQ(builder.substr(0, builder.size() - 1), GetParam().expected);
}

// An empty block or list still holds one indented blank line. An empty key is left out before a
// value, giving "5" alone, but is written before a null, giving "": in its place. Quotes and
// backslashes are escaped in values, while line breaks and tabs go in unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterLayout,
    ::testing::Values(
        LayoutCase{"EmptyBlock", [](Writer&) {}, " {\n\t\n}"},
        LayoutCase{"EmptyList", [](Writer& w) { w.Write("items", std::vector<int>{}); },
                   " {\n\t\"items\":{\n\t\t\n\t}\n}"},
        LayoutCase{"KeyedNull", [](Writer& w) { w.Write("k", std::optional<std::string>()); }, " {\n\t\"k\":\n}"},
        LayoutCase{"NullListItem",
                   [](Writer& w) {
                       // A null item becomes a lone colon, which keeps its place in the list and
                       // differs from an empty text, written as two quotes.
                       w.Write("items", std::vector<std::optional<std::string>>{"a", std::nullopt, "b"});
                   },
                   " {\n\t\"items\":{\n\t\t\"a\",\n\t\t:,\n\t\t\"b\"\n\t}\n}"},
        LayoutCase{"EmptyKeyWithValue", [](Writer& w) { w.Write("", 5); }, " {\n\t\"5\"\n}"},
        LayoutCase{"EmptyKeyWithNull", [](Writer& w) { w.Write("", std::optional<std::string>()); },
                   " {\n\t\"\":\n}"},
        LayoutCase{"EscapedQuote", [](Writer& w) { w.Write("t", std::string("a\"b")); }, " {\n\t\"t\":\"a\\\"b\"\n}"},
        LayoutCase{"Backslash", [](Writer& w) { w.Write("t", std::string("C:\\dir\\")); },
                   " {\n\t\"t\":\"C:\\\\dir\\\\\"\n}"},
        LayoutCase{"LineBreaksStandAsTheyAre", [](Writer& w) { w.Write("t", std::string("a\n\tb")); },
                   " {\n\t\"t\":\"a\n\tb\"\n}"},
        LayoutCase{"ValueWithoutPackerStillCounts",
                   [](Writer& w) {
                       w.Write("a", 1);
                       // A short has no packer, so no key or value appears, yet its comma does: a
                       // line with a comma alone stands between "a" and "c".
                       w.Write("b", static_cast<short>(2));
                       w.Write("c", 3);
                   },
                   " {\n\t\"a\":\"1\",\n\t,\n\t\"c\":\"3\"\n}"},
        LayoutCase{"EmptyText", [](Writer& w) { w.Write("t", std::string()); }, " {\n\t\"t\":\"\"\n}"},
        LayoutCase{"LiteralText", [](Writer& w) { w.Write("t", "chip"); }, " {\n\t\"t\":\"chip\"\n}"},
        LayoutCase{"NullCharPointer", [](Writer& w) { w.Write("t", static_cast<const char*>(nullptr)); },
                   " {\n\t\"t\":\n}"},
        LayoutCase{"QuoteInKey", [](Writer& w) { w.Write("a\"b", 1); }, " {\n\t\"a\\\"b\":\"1\"\n}"},
        LayoutCase{"NestedEmptyDictionary",
                   [](Writer& w) { w.Write("d", Kovrel::OrderedMap<std::string, std::vector<int>>{{"x", {}}}); },
                   " {\n\t\"d\":{\n\t\t\"x\":{\n\t\t\t\n\t\t}\n\t}\n}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, StoredObjectThatWritesNothingHasTypeAlone) {
    PindlewoodTests::TestEmpty empty;
    EXPECT_EQ(Serializator::ToTextData(empty), " {\n\t\"type\":\"PindlewoodTests.TestEmpty\"\n}");
}

TEST(Writer, AnySubwriterGivesTheWholeDocumentSoFar) {
    std::string builder;
    Writer document(builder, -1);
    Writer outer = document.Subwriter();
    outer.Write("a", 1);
    // Opened without a key while `outer` is unfinished, so its brace follows the value of "a"
    // directly, with no comma. No closing braces appear below because the three writers are still
    // open.
    Writer inner = outer.Subwriter();
    EXPECT_EQ(inner.ToString(), document.ToString());
    EXPECT_EQ(inner.ToString(), " {\n\t\"a\":\"1\"{\n\t\t");
}

TEST(Writer, ScalarDocuments) {
    EXPECT_EQ(Serializator::ToTextData(5), " \"5\"");
    EXPECT_EQ(Serializator::ToRaw(nullptr), "");
    // With no packer, just the leading space remains, whereas ToRaw of a null above gives an empty
    // text.
    EXPECT_EQ(Serializator::ToTextData(static_cast<short>(2)), " ");
}

} // namespace
