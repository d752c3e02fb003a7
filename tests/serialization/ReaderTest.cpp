/*
 * Checks the reader from the tree it builds out of a text up to typed values and filled objects. A
 * table of small documents is parsed and compared in the compact form that Dump gives, while the
 * fixture tests read values, lists and dictionaries by key from literal documents. The log capture
 * sits in the fixture, so a test can state which messages its reads leave and at what moment. The
 * last test passes one object of many shapes through the writer, the reader and the writer again.
 */
#include "serialization/Serializator.h"
#include "tests/TestTypes.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace Kovrel::Serialization;

// A compact picture of a tree: key=value per entry, '-' for no key, '~' for no value, children
// in braces.
std::string Dump(const Reader::Entry& entry) {
    // The entry passed in is not printed itself, only its children, so the root's own key and
    // value never show up in a comparison.
    std::string text;
    for (auto& child : entry.childs) {
        if (!text.empty())
            text += ",";
        text += child.key ? *child.key : "-";
        text += "=";
        text += child.value ? *child.value : "~";
        // A block with no entries prints no braces: the items {"a":"1"} and {} come out as
        // -=~{a=1} and -=~.
        if (!child.childs.empty())
            text += "{" + Dump(child) + "}";
    }
    return text;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits. The text is taken as a C string and so cannot contain a zero byte.
struct ParseCase {
    const char* name;
    const char* text;
    const char* tree;
};

class ReaderParse : public ::testing::TestWithParam<ParseCase> {};

// The result of Parse is dereferenced unchecked, so even a text without any brace has to give a
// root entry, one with no children.
TEST_P(ReaderParse, BuildsTheTree) { EXPECT_EQ(Dump(*Reader::Parse(GetParam().text)), GetParam().tree); }

// A quoted key loses its first and last character: the text before the colon in {"a" :"v"} is "a"
// plus a space, so the space goes and the second quote stays. A cut-off text keeps only the
// entries that were finished. In TruncatedAfterNestedBlockClosed the one '}' closes the inner
// block, and b still needs a character after it to be finished, so only a=1 is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderParse,
    ::testing::Values(
        ParseCase{"KeyedScalar", R"( {"k":"v"})", "k=v"},
        ParseCase{"QuotedWhiteSpaceKept", " {\"k\":\"  v \"}", "k=  v "},
        ParseCase{"UnquotedTrimmed", " {k:  v w  ,x: 1}", "k=v w,x=1"},
        ParseCase{"UnicodeSpaceTrimmed", " {\"k\":\xC2\xA0\"v\"\xE2\x80\x83}", "k=v"},
        ParseCase{"CommaAndBraceInsideQuotes", R"( {"k":"a,b}c","n":"{x:y}"})", "k=a,b}c,n={x:y}"},
        ParseCase{"SpaceBeforeColonStaysInKey", R"( {"a" :"v"})", "a\"=v"},
        // The last character is removed, not the last byte.
        ParseCase{"NonAsciiSpaceBeforeColonStaysInKey", " {\"a\"\xC2\xA0:\"v\"}", "a\"=v"},
        ParseCase{"KeyedWithoutValue", R"( {"a":,"b":})", "a=,b="},
        // A lone ':' (a null item) ends an empty key: the item has the empty key and the empty value.
        ParseCase{"KeylessItems", R"( {"l":{"1","2",:}})", "l={-=1,-=2,=}"},
        ParseCase{"KeylessBlocks", R"( {"l":{{"a":"1"},{}}})", "l={-=~{a=1},-=~}"},
        ParseCase{"EscapedQuoteDoesNotEndText", R"( {"k":"a\"b,c"})", "k=a\"b,c"},
        ParseCase{"BackslashBeforeOtherCharDropped", R"( {"k":"a\bc"})", "k=abc"},
        ParseCase{"DoubleBackslash", R"( {"k":"a\\"})", "k=a\\"},
        ParseCase{"QuotesOnlyToggle", R"( {"k":"a"b"c"})", "k=a\"b\"c"},
        ParseCase{"CrLfBetweenEntries", " {\r\n\t\"a\":\"1\",\r\n\t\"b\":\"2\"\r\n}", "a=1,b=2"},
        ParseCase{"CrInsideQuotesKept", " {\"a\":\"x\r\ny\"}", "a=x\r\ny"},
        ParseCase{"CrAroundUnquotedValue", " {a:\r 7 \r}", "a=7"},
        ParseCase{"TextAfterTheDocumentIgnored", R"( {"a":"1"} {"b":"2"})", "a=1"},
        ParseCase{"NoBrace", "nothing here", ""},
        ParseCase{"TruncatedInThirdEntry", R"( {"a":"1","b":"2","c":"3)", "a=1,b=2"},
        ParseCase{"TruncatedAfterNestedBlockClosed", R"( {"a":"1","b":{"x":"2"})", "a=1"},
        ParseCase{"BlockClosedRightAfterNestedBlock", R"( {"a":{"x":"1"}})", "a={x=1}"}),
    [](const auto& info) { return std::string(info.param.name); });

class ReaderRead : public ::testing::Test {
protected:
    // Made anew with the fixture for each test, so the counts below start from zero.
    PindlewoodTests::LogCapture sink;
};

TEST_F(ReaderRead, ResultsTable) {
    Reader reader(R"( {"n":"7","empty":"","bad":"abc","f":"1.5","dup":"1","dup":"2","blank":})");
    // Starts at a value found nowhere in the document, so an untouched variable can be told from
    // one that was reset.
    int n = 3;
    EXPECT_FALSE(reader.Read("missing", n));
    EXPECT_EQ(n, 3);
    // A key that is there with an empty text counts as read: the result is true and the number
    // becomes 0, unlike the missing key above, which leaves 3.
    EXPECT_TRUE(reader.Read("empty", n));
    EXPECT_EQ(n, 0);
    // Brings n back to a non-zero value, so that the 0 after "blank" can only come from that read.
    EXPECT_TRUE(reader.Read("n", n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(reader.Read("blank", n));
    EXPECT_EQ(n, 0);
    // Of two entries with the same key the first one is taken.
    EXPECT_EQ(reader.Read<int>("dup"), 1);

    float f = 9;
    // A float text that does not parse returns false, yet still overwrites the 9 with 0 and logs
    // one message.
    EXPECT_FALSE(reader.Read("bad", f));
    EXPECT_EQ(f, 0);
    EXPECT_EQ(sink.Count(), 1u);

    // A kind no packer takes reads as not there (a double is refused when compiled).
    short noPacker = 4;
    EXPECT_FALSE(reader.Read("f", noPacker));
    EXPECT_EQ(noPacker, 4);

    // The cast makes the argument a null text pointer. A null key is an error of the caller and
    // throws, where a missing key just returns false.
    EXPECT_THROW(reader.Read<int>(static_cast<const char*>(nullptr)), Kovrel::NullReferenceError);
}

TEST_F(ReaderRead, NullAndEmptyTextReadAlike) {
    Reader reader(R"( {"null":,"empty":""})");
    // Two different starting values, so they can be equal afterwards only if the reads changed at
    // least one of them.
    std::optional<std::string> a = "x", b = "y";
    EXPECT_TRUE(reader.Read("null", a));
    EXPECT_TRUE(reader.Read("empty", b));
    EXPECT_EQ(a, b);
}

TEST_F(ReaderRead, CollectionsAreLazyAndSkipBadItems) {
    Reader reader(R"( {"l":{{"type":"PindlewoodTests.TestContent","ID":"a"},{"type":"No.Such"},{"type":"TestContent","ID":"c"}}})");
    // A null key does not throw here; the error waits until the list is walked at the end of the
    // test.
    auto missingKey = reader.ReadCollection<int>(static_cast<const char*>(nullptr));
    auto items = reader.ReadCollection<std::shared_ptr<PindlewoodTests::TestContent>>("l");
    // Nothing has been created yet, so the unknown type in the second item is not logged before
    // ToList.
    EXPECT_EQ(sink.Count(), 0u);
    auto list = items.ToList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, "a");
    EXPECT_EQ(list[1]->id, "c");
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Texts()[0], "Uknown type for deserialization: No.Such");
    // Each walk reads again and makes new objects.
    EXPECT_NE(items.ToList()[0], list[0]);

    EXPECT_THROW(missingKey.ToList(), Kovrel::NullReferenceError);
    // A key that is not there gives an empty collection, not an error.
    EXPECT_TRUE(reader.ReadCollection<int>("none").ToList().empty());
    EXPECT_TRUE(reader.ReadDictionary<int>("none").ToList().empty());
}

TEST_F(ReaderRead, DictionaryPairsKeepTheirKeys) {
    // The last item has no key. It stays in the result as a fourth pair with a null key.
    Reader reader(R"( {"d":{"a":"1","b":"x","c":"3","4"}})");
    auto pairs = reader.ReadDictionary<int>("d").ToList();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].first, "a");
    EXPECT_EQ(pairs[1].second, 0); // int texts that do not parse read as 0 silently
    EXPECT_EQ(pairs[3].first, std::nullopt);
    EXPECT_EQ(pairs[3].second, 4);
}

TEST_F(ReaderRead, DeserializeFillsAnExistingObject) {
    // Neither block has a type entry: the caller supplies the object, so no class has to be looked
    // up.
    Reader reader(R"( {"c":{"ID":"x"},"c":{"ID":"y"}})");
    PindlewoodTests::TestContent content;
    EXPECT_FALSE(reader.Deserialize("missing", content));
    EXPECT_TRUE(reader.Deserialize("c", content));
    EXPECT_EQ(content.id, "x");
}

// Documents written by the writer read back into equal objects, and writing them again gives
// the same bytes.
TEST_F(ReaderRead, RoundTripOfEveryShape) {
    PindlewoodTests::TestEveryShape shape;
    shape.integer = -42;
    shape.large = 1234567890123LL;
    shape.fraction = 0.3333333f;
    shape.flag = true;
    shape.byte = 0xAB;
    // Holds the characters that mean something to the parser, so the text survives only if the
    // writer escapes what the reader would otherwise act on.
    shape.text = "quote \" backslash \\ tab\t line\n brace } comma , colon :";
    shape.kind = PindlewoodTests::TestKind::Third;
    shape.point = {-2, 7};
    shape.position = {1.5f, -2};
    shape.color = {1, 0.5f, 0, 1};
    shape.numbers = {3, 1, 2};
    shape.withNull = {"x", std::nullopt};
    shape.counts.Add("b", 2);
    shape.counts.Add("a", 1);
    shape.slot = std::make_shared<PindlewoodTests::TestSlot>();
    shape.slot->coordinate = {1, 2};
    // A derived object in a list of its base class; its type entry must bring the same class back,
    // which the dynamic_cast below checks.
    shape.slot->content.push_back(std::make_shared<PindlewoodTests::TestDerivedContent>());
    shape.record.a = 5;
    shape.record.b = "r";
    shape.mixed.push_back(std::make_shared<PindlewoodTests::TestEmpty>());
    // Placed between two real objects, so a reader that stopped at the null item would lose the
    // last one.
    shape.mixed.push_back(nullptr);
    shape.mixed.push_back(std::make_shared<PindlewoodTests::TestContent>());

    std::string first = Serializator::ToTextData(shape);
    auto read = Serializator::FromTextData<PindlewoodTests::TestEveryShape>(first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text, shape.text);
    EXPECT_TRUE(read->nullPoint.IsNull());
    EXPECT_EQ(read->missingText, std::nullopt);
    EXPECT_EQ(read->noSlot, nullptr);
    ASSERT_NE(read->slot, nullptr);
    ASSERT_EQ(read->slot->content.size(), 1u);
    EXPECT_NE(dynamic_cast<PindlewoodTests::TestDerivedContent*>(read->slot->content[0].get()), nullptr);
    EXPECT_EQ(read->record, shape.record);
    // A null text stays in its place; a null stored object is dropped from its list, and said so.
    EXPECT_EQ(read->withNull, shape.withNull);
    ASSERT_EQ(read->mixed.size(), 2u);
    EXPECT_NE(read->mixed[1], nullptr);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"The list \"mixed\" holds an empty item (item 2); it is dropped"});

    // Reading dropped the null item, so the source must lose it too before the texts can match.
    // The comparison also covers written fields without a check of their own, such as fraction and
    // flag.
    shape.mixed.erase(shape.mixed.begin() + 1);
    EXPECT_EQ(Serializator::ToTextData(*read), Serializator::ToTextData(shape));
}

} // namespace
