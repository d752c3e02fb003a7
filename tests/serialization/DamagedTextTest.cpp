/*
 * Feeds broken, oversized and mistyped texts to the serialization code and checks both the result
 * and the exact log messages. Some tests call Reader::Parse for the bare entry tree and its
 * DocumentState, others read values through a Reader, and others go through Serializator to whole
 * objects. LogCapture records what was reported, so a test can tell a silent fallback from an
 * announced one. The last test compares the parser with a simple reference parser over many texts.
 */
#include "serialization/DocumentScope.h"
#include "serialization/Reader.h"
#include "serialization/Serializator.h"
#include "serialization/TypeNamePacker.h"
#include "tests/TestTypes.h"
#include "tests/platform/LogCapture.h"
#include "tests/serialization/ReferenceParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Damaged and hostile texts: each reads with a clear error or correctly, never into a crash, a
// corrupted tree or an unbounded cost.
namespace {

using namespace Kovrel::Serialization;
using PindlewoodTests::LogCapture;

// The three UTF-8 bytes of the replacement character U+FFFD.
const std::string FFFD = "\xEF\xBF\xBD";

// Makes ill-formed bytes readable in a failure trace. The loop variable is unsigned so that a byte
// of 0x80 or more gives an index from 0 to 15 and not a negative one; 0xC3 gives 12 and 3, hence
// "C3".
std::string Hex(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        static const char digits[] = "0123456789ABCDEF";
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

TEST(DamagedText, IllFormedUtf8IsReplacedAndNeverEndsAText) {
    // The number of replacements depends on how far a sequence was valid. E2 82 is a correct start
    // that lacks its last byte, so it counts once; in E0 80 A2 the 80 may not follow E0, so each
    // of the three bytes counts alone.
    struct Row {
        std::string bytes;
        std::string read;
    };
    // Each ill-formed stretch gives one U+FFFD per maximal subpart; well-formed text stays.
    for (const Row& row : {Row{"\xC0\xA2", FFFD + FFFD}, Row{"\xC1\x9C", FFFD + FFFD},
                           Row{"\xE0\x80\xA2", FFFD + FFFD + FFFD}, Row{"\xED\xA0\x80", FFFD + FFFD + FFFD},
                           Row{"\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD}, Row{"\xE2\x82", FFFD},
                           Row{"\x80", FFFD}, Row{"\xFF", FFFD}, Row{"\xC3\xA9", "\xC3\xA9"},
                           Row{"\xF0\x9F\x8E\x89", "\xF0\x9F\x8E\x89"}, Row{FFFD, FFFD}}) {
        SCOPED_TRACE(Hex(row.bytes));
        // The bytes stand in both a value and a key, and the key comes last, so a sequence that
        // swallowed a quote would also spoil the second entry.
        Reader reader(" {\"a\":\"x" + row.bytes + "y\",\"k" + row.bytes + "\":\"2\"}");
        EXPECT_EQ(reader.Read<std::string>("a"), "x" + row.read + "y");
        EXPECT_EQ(reader.Read<int>("k" + row.read), 2);
    }
    // A text cut inside a sequence, right before the closing quote, still closes.
    EXPECT_EQ(Reader(" {\"a\":\"\xE2\x82\",\"b\":\"1\"}").Read<int>("b"), 1);
}

// Overlong forms of '"' and '\' once turned into the format's own characters: a name holding
// them lost itself and every entry after it on the way through a file.
TEST(DamagedText, OverlongBytesInANameKeepEveryEntryAfterIt) {
    LogCapture log;
    PindlewoodTests::TestLevel level;
    level.name = "Meadow\xC0\xA2\xC1\x9C";
    level.seed = 77;
    level.size = {4, 5};
    // A full round trip, so writer and reader must agree: the fields stored besides the name have
    // to survive as well.
    auto read = Serializator::FromTextData<PindlewoodTests::TestLevel>(Serializator::ToTextData(level));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, "Meadow" + FFFD + FFFD + FFFD + FFFD);
    EXPECT_EQ(read->seed, 77);
    EXPECT_EQ(read->size, level.size);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(DamagedText, AMillionNestedBracesParseAndFree) {
    // Deep enough that parsing or freeing with one call per level would be likely to exhaust the
    // stack.
    const std::size_t depth = 1'000'000;
    Reader::DocumentState state;
    {
        // The inner block destroys the tree before the test goes on, so freeing the deep chain is
        // tested too.
        auto root = Reader::Parse(" " + std::string(depth, '{') + std::string(depth, '}'), state);
        EXPECT_EQ(state, Reader::DocumentState::Closed);
        std::size_t levels = 0;
        for (const Reader::Entry* entry = root.get(); !entry->childs.empty(); entry = &entry->childs[0])
            ++levels;
        // The root stands for the outermost brace, so a million braces leave 999,999 steps down.
        EXPECT_EQ(levels, depth - 1);
    }
    // Keyed blocks inside keyed blocks, and the same cut off before any block closes.
    std::string keyed = " {";
    for (std::size_t i = 0; i < depth; ++i)
        keyed += "\"a\":{";
    // No block has closed, so the root comes back without children and the state reports the cut.
    EXPECT_TRUE(Reader::Parse(keyed, state)->childs.empty());
    EXPECT_EQ(state, Reader::DocumentState::CutOff);
    // One more closing brace than depth, because the outer block needs its own.
    keyed += std::string(depth + 1, '}');
    auto root = Reader::Parse(keyed, state);
    EXPECT_EQ(state, Reader::DocumentState::Closed);
    ASSERT_EQ(root->childs.size(), 1u);
    EXPECT_EQ(root->childs[0].key, "a");
    EXPECT_EQ(Reader::Parse("no block", state)->childs.size(), 0u);
    EXPECT_EQ(state, Reader::DocumentState::NoBlock);
}

// A 60 MB file of twenty million empty items once took 2.7 GB: a document holds at most
// `MaxEntries` entries, counted as each opens, so not even an open stack of them is kept.
TEST(DamagedText, DocumentsOfMoreEntriesThanTheLimitAreRefused) {
    using State = Reader::DocumentState;
    // The outermost block isn't counted, but keyed and unkeyed entries are, at every level. In
    // {a:{{x:1}},b:{}} the entries are a, the unnamed block, x and b, which makes four and passes;
    // adding c makes five and is refused. Entries still open count as well, so a text that never
    // closes is refused at the fifth and is merely cut off at four.
    struct Row {
        std::string text;
        State state;
    };
    // With a limit of four.
    for (const Row& row : {Row{" {{},{},{},{}}", State::Closed}, Row{" {{},{},{},{},{}}", State::TooManyEntries},
                           Row{" {\"a\":1,b:2,c:3,d:4}", State::Closed}, Row{" {a:1,b:2,c:3,d:4,e:5}", State::TooManyEntries},
                           Row{" {a:{b:{c:{d:{e:{", State::TooManyEntries}, Row{" {{{{{{", State::TooManyEntries},
                           Row{" {a:{b:{c:{d:{", State::CutOff}, Row{" {a:{{x:1}},b:{}}", State::Closed},
                           Row{" {a:{{x:1}},b:{},c:2}", State::TooManyEntries}}) {
        SCOPED_TRACE(row.text);
        Reader::DocumentState state;
        auto root = Reader::Parse(row.text, state, 4);
        EXPECT_EQ(state, row.state);
        if (row.state == State::TooManyEntries) {
            EXPECT_TRUE(root->childs.empty());
        }
    }
    // The reader made from a text says so itself, naming the document, and reads nothing of it.
    LogCapture log;
    // The scope supplies the document name that the message below begins with.
    DocumentScope scope("Save.ks");
    // Exactly one entry too many: "a" is the first, and the MaxEntries open braces after it bring
    // the count to 2,000,001.
    Reader reader(" {\"a\":\"1\"," + std::string(Reader::MaxEntries, '{'));
    EXPECT_EQ(reader.FindEntry("a"), nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Save.ks: the text holds more than the 2000000 entries a document may hold; it is not read"});
}

// `depth` stored objects, each holding the next in its list "mixed".
std::string NestedObjects(int depth) {
    std::string text = " ";
    for (int i = 0; i < depth; ++i)
        text += "{\"type\":\"PindlewoodTests.TestEveryShape\",\"integer\":\"" + std::to_string(i) + "\",\"mixed\":{";
    // Two braces per level: one closes the "mixed" list and one the object. The innermost list
    // stays empty, which ends the chain.
    for (int i = 0; i < depth; ++i)
        text += "}}";
    return text;
}

TEST(DamagedText, StoredObjectsNestUpToALimitThenFailTheWholeRead) {
    LogCapture log;
    auto deepest = Serializator::FromTextData<PindlewoodTests::TestEveryShape>(NestedObjects(SerializablePacker::MaxNesting));
    ASSERT_NE(deepest, nullptr);
    // Counting starts at one for the outermost object, and each step into "mixed" adds one, so the
    // total can be compared with MaxNesting directly.
    int levels = 1;
    for (auto* shape = deepest.get(); !shape->mixed.empty(); ++levels)
        shape = dynamic_cast<PindlewoodTests::TestEveryShape*>(shape->mixed[0].get());
    EXPECT_EQ(levels, SerializablePacker::MaxNesting);
    EXPECT_EQ(log.Count(), 0u);

    // One level past the limit and a hundred times the limit must behave alike: a null result for
    // the whole read and a single message, not one per level.
    for (int depth : {SerializablePacker::MaxNesting + 1, 10'000}) {
        SCOPED_TRACE(depth);
        log.Clear();
        EXPECT_EQ(Serializator::FromTextData<PindlewoodTests::TestEveryShape>(NestedObjects(depth)), nullptr);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Stored objects nest more than 100 deep; the object is not read"});
        // Nothing is left half counted.
        EXPECT_EQ(SerializablePacker::Depth(), 0);
    }
}

TEST(DamagedText, DeeplyNestedTypeNamesFailInLinearTime) {
    LogCapture log;
    const int depth = 30'000;
    std::string name;
    for (int i = 0; i < depth; ++i)
        name += "PindlewoodTests.TestPair<PindlewoodTests.TestContent,";
    name += "PindlewoodTests.TestContent";
    // The brackets balance, with 30,000 opened and 30,000 closed, so the name isn't rejected for a
    // missing or surplus bracket.
    name += std::string(depth, '>');
    EXPECT_THROW(TypeNamePacker::UnpackType(name), std::runtime_error);
    // The same name inside a document doesn't let the exception out: the caller gets null and one
    // log entry.
    EXPECT_EQ(Serializator::FromTextData<ISerializable>(" {\"type\":\"" + name + "\"}"), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    // The message names the type, shortened.
    EXPECT_LT(log.Texts()[0].size(), 1000u);
    EXPECT_NE(log.Texts()[0].find("PindlewoodTests.TestPair"), std::string::npos);

    // Covers a missing closing bracket, text or a second argument list after the closing one, a
    // surplus bracket, empty arguments and a missing outer name.
    for (const char* malformed : {"A<", "A<B", "A<B>C", "A<B>>", "A<,B>", "A<B,>", "<B>", "A<B><C>", "A<B<C>D>"})
        EXPECT_THROW(TypeNamePacker::UnpackType(malformed), std::runtime_error) << malformed;
}

TEST(DamagedText, TheRegistryRemembersABoundedNumberOfUnknownNames) {
    LogCapture log;
    // The memory of unknown names is static and outlives a test, so earlier tests may have filled
    // part of it; the checks use this starting count rather than zero.
    std::size_t before = SerializablePacker::RememberedUnknownNames();
    // Twice as many distinct names as are kept, so the limit must be reached whatever was
    // remembered before.
    for (std::size_t i = 0; i < 2 * SerializablePacker::UnknownNamesKept; ++i)
        EXPECT_EQ(Serializator::FromTextData<ISerializable>(" {\"type\":\"No.Such" + std::to_string(i) + "\"}"),
                  nullptr);
    // Each failed read is logged, whether or not its name found room in the memory.
    EXPECT_EQ(log.Count(), 2 * SerializablePacker::UnknownNamesKept);
    EXPECT_GE(SerializablePacker::RememberedUnknownNames(), before);
    EXPECT_LE(SerializablePacker::RememberedUnknownNames(), SerializablePacker::UnknownNamesKept);
    // A name still fails the same way when it is not remembered.
    EXPECT_EQ(Serializator::FromTextData<ISerializable>(" {\"type\":\"No.Such0\"}"), nullptr);
    EXPECT_EQ(log.Texts().back(), "Uknown type for deserialization: No.Such0");
}

// The class named by "type" is checked against the class asked for before anything is made.
TEST(DamagedText, OnlyAnAssignableClassIsCreated) {
    LogCapture log;
    Reader reader(R"( {"c":{"type":"PindlewoodTests.TestCounted"}})");
    // The counter is static and runs on across tests, so only its change from here is meaningful.
    int made = PindlewoodTests::TestCounted::made;
    std::shared_ptr<PindlewoodTests::TestContent> content;
    // Reading into an existing variable reports a mismatch through its return value alone; the
    // form with a callback, used further down, also logs it.
    EXPECT_FALSE(reader.Read("c", content));
    EXPECT_EQ(content, nullptr);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(reader.Read<std::shared_ptr<PindlewoodTests::TestContent>>("c", [](auto&) {}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Specified cast is not valid: PindlewoodTests.TestCounted is not a "
                                                    "PindlewoodTests.TestContent"});
    EXPECT_EQ(PindlewoodTests::TestCounted::made, made);
    // The entry itself is sound: asked for as the common base, it is created, and the counter
    // rises by exactly one.
    EXPECT_NE(reader.Read<std::shared_ptr<ISerializable>>("c"), nullptr);
    EXPECT_EQ(PindlewoodTests::TestCounted::made, made + 1);
}

// With no range of its own, this type is checked against its underlying type, 0 to 255, which is
// why 7 passes without a name.
enum class SmallKind : std::uint8_t { A = 0, B = 1 };
enum LooseKind { Loose0 = 0, Loose1 = 1, Loose2 = 2 };
// States the range for an enumeration without a fixed underlying type. The language lets LooseKind
// hold 3, since its largest value 2 needs two bits, but this range ends at 2 and so refuses it. It
// stands beside the type so that argument-dependent lookup can find it.
constexpr EnumRange StoredEnumRange(LooseKind) { return {Loose0, Loose2}; }

TEST(DamagedText, EnumerationValuesOutsideTheirRangeReadAsTheDefault) {
    LogCapture log;
    // Converted without a check, 300 would wrap to 44 and -1 to 255 in SmallKind, both looking
    // like ordinary values.
    Reader reader(R"( {"wide":"300","negative":"-1","unnamed":"7","loose":"3","last":"2"})");
    EXPECT_EQ(reader.Read<SmallKind>("wide"), SmallKind::A);
    EXPECT_EQ(reader.Read<SmallKind>("negative"), SmallKind::A);
    // A value without a name but inside the range is kept.
    EXPECT_EQ(reader.Read<SmallKind>("unnamed"), static_cast<SmallKind>(7));
    EXPECT_EQ(reader.Read<LooseKind>("loose"), Loose0);
    EXPECT_EQ(reader.Read<LooseKind>("last"), Loose2);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "The value 300 of \"wide\" is outside its enumeration's range 0 to 255; it reads as the default",
                  "The value -1 of \"negative\" is outside its enumeration's range 0 to 255; it reads as the default",
                  "The value 3 of \"loose\" is outside its enumeration's range 0 to 2; it reads as the default"}));
}

TEST(DamagedText, MessagesInsideADocumentNameIt) {
    LogCapture log;
    {
        // The name applies while the scope lives. The same kind of error read after the block is
        // logged without a prefix, which shows that the scope takes its name back.
        DocumentScope scope("Data/Broken.ks");
        // Both items fail, each for its own reason: the first names an unknown type and the second
        // is empty. The message counts from one, hence item 2.
        Reader reader(R"( {"l":{{"type":"No.Such"},{}}})");
        EXPECT_TRUE(reader.ReadCollection<std::shared_ptr<ISerializable>>("l").ToList().empty());
    }
    Reader(R"( {"l":{{}}})").ReadCollection<std::shared_ptr<ISerializable>>("l").ToList();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Data/Broken.ks: Uknown type for deserialization: No.Such",
                               "Data/Broken.ks: The list \"l\" holds an empty item (item 2); it is dropped",
                               "The list \"l\" holds an empty item (item 1); it is dropped"}));
}

// The reader gives the same tree as the plain one-character-at-a-time form of its rules, for
// tricky texts, every shipped and fixture document, and every cut of one of them.
std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps line ends as stored, so the parsers see the same bytes on every platform.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The reference reports just closed or not, so the other states are compared as one group. A
// failed ASSERT leaves this function but not the caller's loop, so the remaining texts are still
// compared.
void ExpectSameAsReference(std::string_view text) {
    bool closed = false;
    PindlewoodTests::ReferenceEntry expected = PindlewoodTests::ReferenceParse(text, closed);
    Reader::DocumentState state;
    auto actual = Reader::Parse(text, state);
    ASSERT_EQ(PindlewoodTests::TreeDifference(*actual, expected), "") << text;
    ASSERT_EQ(closed, state == Reader::DocumentState::Closed) << text;
}

TEST(DamagedText, TheReaderMatchesItsRulesInTheirPlainestForm) {
    for (const char* text :
         {" {\"k\":\\x  y,\"z\":\\{\"q\":1}}", " {\"a\":{\"b\":\"1\"}x\"c\":\"2\"}", " {a{b}:c}", " {{},{{}},\"a\":}",
          " {\"k\":\"v\"\xC2\xA0,\"\xC2\xA0\":\"\xE2\x80\x83\"}", " {\"a\" :\"v\",: ,:,}", " {\"q\":\"\\\\\",\"r\":\"\\\"\"}",
          " {\"x\":{\"y\":{}}\xE2\x80\x83\"z\":\"1\"}", " {\"a\":\"b\"c\"d\",e:\"f\"g}", " {\"a\":\xC0\xA2\"b\"}",
          "", "{", "}", " {\"a\":{", " {\"a\":{}"})
        ExpectSameAsReference(text);

    std::vector<std::filesystem::path> roots{PINDLEWOOD_TEST_FIXTURES, std::filesystem::path(PINDLEWOOD_TEST_FIXTURES) / "../../data"};
    for (auto& root : roots)
        for (auto& file : std::filesystem::recursive_directory_iterator(root))
            if (file.is_regular_file() && file.path().extension() == ".ks") {
                // Names the file in a failure, since the mismatch message otherwise shows only its
                // text.
                SCOPED_TRACE(file.path().string());
                ExpectSameAsReference(FileText(file.path()));
            }
    std::string sample = FileText(std::filesystem::path(PINDLEWOOD_TEST_FIXTURES) / "board/LevelScriptOrdered/level_Meadow_1.ks");
    // A file that can't be opened reads as empty text, which would make the loop below pass
    // without comparing anything.
    ASSERT_FALSE(sample.empty());
    // Cuts run from the empty text to one byte short of the end; the whole file is already covered
    // by the directory walk. Each cut is parsed afresh, so the cost grows with the square of the
    // sample's length.
    for (std::size_t cut = 0; cut < sample.size(); ++cut)
        ExpectSameAsReference(std::string_view(sample).substr(0, cut));
}

} // namespace
