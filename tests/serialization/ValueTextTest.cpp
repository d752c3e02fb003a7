/*
 * Checks the stored text of single values, gradients, lists and dictionaries by passing them
 * through Reader, Writer and Serializator and comparing exact strings. Most of it is table driven:
 * Case hides the value's type in a closure, so one parameterised test body can read, compare and
 * rewrite rows of different types. The log fixture under these tests gathers messages from two
 * separate places, so a row can also state which log its bad text reaches. The last tests pin down
 * which packer is chosen for a type.
 */
#include "serialization/EngineErrorLog.h"
#include "serialization/Serializator.h"
#include "tests/TestTypes.h"
#include "tests/platform/LogCapture.h"
#include "utility/Color.h"
#include "utility/DateTime.h"
#include "utility/Span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <variant>

namespace {

using namespace Kovrel::Serialization;
using Kovrel::DateTime;
using Kovrel::DateTimeKind;
using Kovrel::TimeSpan;
using PindlewoodTests::TestKind;
using Platform::Color;
using Platform::ColorRange;
using Platform::FloatSpan;
using Platform::GridPoint;
using Platform::IntSpan;
using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;

// Collects what the log hub and the engine's error log receive during one test.
class CapturedLogs : public ::testing::Test {
protected:
    void SetUp() override {
        // SetSink hands back the sink it replaces, which is kept so that TearDown can restore it.
        // The new sink captures `this` and appends to a member.
        previousEngineSink =
            EngineErrorLog::SetSink([this](const std::string& text) { engine.push_back(text); });
    }
    // The installed sink points into this fixture, so it must be replaced before the fixture is
    // destroyed; otherwise a later engine message would be appended to a dead vector.
    void TearDown() override { EngineErrorLog::SetSink(previousEngineSink); }
    PindlewoodTests::LogCapture hub;
    std::vector<std::string> engine;
    EngineErrorLog::Sink previousEngineSink;
};

// Hub and Engine exclude each other: a row that names one of them also requires the other log to
// stay empty, and Nothing requires both to be empty.
enum class Logged { Nothing, Hub, Engine };

// One stored text of a value kind: what reading it gives (the read's result, the value, where a
// message went) and the text that writing the value back gives.
struct ValueCase {
    std::string name;
    // The std::function hides the type T, so rows for int, Color and the rest fit in one table.
    // `mismatch` is set on a difference and otherwise left alone, so the caller must pass it in
    // empty.
    std::function<void(bool& ok, std::string& rewritten, std::string& mismatch)> run;
    // True does not mean that the text was good: "4.2" read as an int gives true and the value 0,
    // while "abc" read as a float gives false.
    bool ok;
    // The full written form, with its leading space and quotes, such as ` "42"`; Case adds these
    // to the bare text of a row.
    std::string rewritten;
    Logged logged;
};

// Plain equality serves most kinds. The specialisations below must stay ahead of Case, because a
// specialisation has to be declared before the first use that would instantiate the general
// template.
template <class T> bool Same(const T& a, const T& b) {
    return a == b;
}
// NaN never equals itself, so without the first half the FloatNaN row could not pass. The sign
// check tells 0 from -0, which == treats as equal.
template <> bool Same(const float& a, const float& b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}
// The kind has to agree as well as the ticks, so a date with the right ticks and another kind
// counts as a difference.
template <> bool Same(const DateTime& a, const DateTime& b) {
    return a.ticks == b.ticks && a.kind == b.kind;
}

// Reads `text` as a T from a document, compares the result with `expected` and writes it again.
// `rewritten` empty means the text itself comes back.
template <class T>
ValueCase Case(std::string name, std::string text, T expected, bool ok = true, std::string rewritten = "",
               Logged logged = Logged::Nothing) {
    // Because empty is the marker for "unchanged", a row cannot ask for an empty text. A row whose
    // text changes names the result: " +42 " passes "42".
    std::string back = rewritten.empty() ? text : rewritten;
    return ValueCase{std::move(name),
                     [text, expected](bool& readOk, std::string& written, std::string& mismatch) {
                         // The text goes into the document without escaping, so a row containing a
                         // quote or a backslash would alter the document itself rather than the
                         // value.
                         Reader reader(" {\"v\":\"" + text + "\"}");
                         // The value is compared even when the read fails, so it needs a defined
                         // start; for an int that is 0.
                         T value{};
                         readOk = reader.Read("v", value);
                         if (!Same(value, expected)) mismatch = "the value read differs";
                         // Writes what was read, not what was expected, so the text also shows a
                         // value lost in reading: "4.2" as an int comes back as "0".
                         written = Serializator::ToTextData(value);
                     },
                     ok, " \"" + back + "\"", logged};
}

// Uses WithParamInterface because CapturedLogs already derives from ::testing::Test; TestWithParam
// would bring in a second Test base.
class ValueTexts : public CapturedLogs, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTexts, ReadAndWrittenBack) {
    const ValueCase& c = GetParam();
    bool ok = false;
    std::string written, mismatch;
    c.run(ok, written, mismatch);
    EXPECT_EQ(mismatch, "");
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(written, c.rewritten);
    // The count is exact, so a bad value reported twice fails as well as one not reported. The
    // texts are printed to show what arrived.
    EXPECT_EQ(hub.Count(), c.logged == Logged::Hub ? 1u : 0u) << ::testing::PrintToString(hub.Texts());
    EXPECT_EQ(engine.size(), c.logged == Logged::Engine ? 1u : 0u);
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// An int accepts spaces and a sign, but a fraction or an overflow silently becomes 0: 2147483648
// is one above the largest 32-bit value. Bytes are read as hexadecimal, so "0F" is 15, while "100"
// means 256, does not fit, and gives 0 with a hub message although the read returns true. Bad
// float text is stricter and makes the read return false. Floats are written with seven digits, so
// 0.123456789 comes back as 0.1234568.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ValueTexts,
    ::testing::Values(Case<int>("IntZero", "0", 0), Case<int>("IntNegative", "-7", -7),
                      Case<int>("IntSpacesAndSign", " +42 ", 42, true, "42"),
                      Case<int>("IntFractionIsZero", "4.2", 0, true, "0"),
                      Case<int>("IntOverflowIsZero", "2147483648", 0, true, "0"),
                      Case<int>("IntLowest", "-2147483648", std::numeric_limits<int>::min()),
                      Case<long long>("Long", "-1234567890123", -1234567890123LL),
                      Case<long long>("LongFractionIsZero", "4.2", 0LL, true, "0"),
                      Case<std::uint8_t>("ByteLowerCase", "ff", std::uint8_t{255}, true, "FF"),
                      Case<std::uint8_t>("ByteTen", "a", std::uint8_t{10}, true, "A"),
                      Case<std::uint8_t>("ByteLeadingZero", "0F", std::uint8_t{15}, true, "F"),
                      Case<std::uint8_t>("ByteAboveFF", "100", std::uint8_t{0}, true, "0", Logged::Hub),
                      Case<std::uint8_t>("ByteNotHex", "G", std::uint8_t{0}, true, "0", Logged::Hub),
                      Case<std::uint8_t>("ByteNoSpaces", " F", std::uint8_t{0}, true, "0", Logged::Hub),
                      Case<float>("FloatTenth", "0.1", 0.1f),
                      Case<float>("FloatThird", "0.3333333", 0.3333333f),
                      Case<float>("FloatSevenDigits", "1234567", 1234567.0f),
                      Case<float>("FloatExponentAtSeven", "12345678", 12345678.0f, true, "1.234568E+07"),
                      Case<float>("FloatHundredMillion", "100000000", 1e8f, true, "1E+08"),
                      Case<float>("FloatSmallPlain", "0.0001", 0.0001f),
                      Case<float>("FloatSmallExponent", "0.00001", 0.00001f, true, "1E-05"),
                      Case<float>("FloatReadsExponent", "1.5e-3", 0.0015f, true, "0.0015"),
                      Case<float>("FloatNegative", "-2", -2.0f), Case<float>("FloatNaN", "NaN", NaN),
                      Case<float>("FloatInfinity", "Infinity", Inf),
                      Case<float>("FloatMinusInfinity", "-Infinity", -Inf),
                      Case<float>("FloatRoundsToSeven", "0.123456789", 0.123456789f, true, "0.1234568"),
                      Case<float>("FloatBadTextRaises", "abc", 0.0f, false, "0", Logged::Hub),
                      Case<float>("FloatHexIsBad", "0x10", 0.0f, false, "0", Logged::Hub)),
    [](const auto& info) { return info.param.name; });

// The word "true" reads as false without a message. An enumeration keeps a number that has no
// name, such as 7, but text that is no number gives the zero value and a hub message. Dates fail
// in two ways: "soon" silently becomes the default and returns true, while the ticks -1 are a
// number out of range, so the read returns false and logs. One second is 10000000 ticks.
INSTANTIATE_TEST_SUITE_P(
    FlagsEnumsDates, ValueTexts,
    ::testing::Values(Case<bool>("FlagOne", "1", true), Case<bool>("FlagZero", "0", false),
                      Case<bool>("FlagTrueWordIsFalse", "true", false, true, "0"),
                      Case<TestKind>("EnumNamed", "2", TestKind::Third),
                      Case<TestKind>("EnumWithoutName", "7", static_cast<TestKind>(7)),
                      Case<TestKind>("EnumBadText", "x", TestKind::First, true, "0", Logged::Hub),
                      Case<DateTime>("Date2000", "630822816000000000", DateTime::FromDate(2000, 1, 1)),
                      Case<DateTime>("DateNotInteger", "soon", DateTime{}, true, "0"),
                      Case<DateTime>("DateTicksOutOfRange", "-1", DateTime{}, false, "0", Logged::Hub),
                      Case<TimeSpan>("SpanOneSecond", "10000000", TimeSpan::FromSeconds(1)),
                      Case<TimeSpan>("SpanNegative", "-5", TimeSpan{-5}),
                      Case<TimeSpan>("SpanBadIsZero", "x", TimeSpan{}, true, "0")),
    [](const auto& info) { return info.param.name; });

// A vector or colour with too few parts can fail differently from one with a bad part: "1x2" as a
// Vector3 gives zeros and true, "1xax2" gives zeros, false and a hub message. Two-part kinds
// without their separator return false. A colour part is divided by 255, so 128 reads as 128/255.
// Ranges are searched for inside the text and their ends put in order, so "(5;2)" gives 2 to 5;
// with no match the message goes to the engine's log and the read still returns true.
INSTANTIATE_TEST_SUITE_P(
    EngineValues, ValueTexts,
    ::testing::Values(
        Case<GridPoint>("PointNull", "null", GridPoint::Null()),
        Case<GridPoint>("Point", "3x5", GridPoint{3, 5}),
        Case<GridPoint>("PointNegative", "-2x-3", GridPoint{-2, -3}),
        Case<GridPoint>("PointNoSeparator", "35", GridPoint{}, false, "0x0", Logged::Hub),
        Case<GridPoint>("PointBadPart", "3xy", GridPoint{}, false, "0x0", Logged::Hub),
        Case<Vector2>("Vector2", "1.5x-2", Vector2{1.5f, -2}),
        Case<Vector2>("Vector2Exponent", "1E+08x2", Vector2{1e8f, 2}),
        Case<Vector2>("Vector2NoSeparator", "12", Vector2{}, false, "0x0", Logged::Hub),
        Case<Vector3>("Vector3", "0x0.5x1", Vector3{0, 0.5f, 1}),
        Case<Vector3>("Vector3TwoPartsIsZero", "1x2", Vector3{}, true, "0x0x0"),
        Case<Vector3>("Vector3BadPart", "1xax2", Vector3{}, false, "0x0x0", Logged::Hub),
        Case<Quaternion>("Rotation", "0x0x0x1", Quaternion{0, 0, 0, 1}),
        Case<Quaternion>("RotationThreePartsIsAllZero", "0x0x1", Quaternion{0, 0, 0, 0}, true, "0x0x0x0"),
        Case<Color>("Colour", "255.128.0.255", Color{1, 128 / 255.0f, 0, 1}),
        Case<Color>("ColourRed", "255.0.0.255", Color{1, 0, 0, 1}),
        Case<Color>("ColourThreePartsIsClear", "255.0.0", Color{0, 0, 0, 0}, true, "0.0.0.0"),
        Case<Color>("ColourBadPart", "255.x.0.255", Color{}, false, "0.0.0.0", Logged::Hub),
        Case<ColorRange>("ColourRange", "255.255.255.255.0.0.0.255",
                         ColorRange{Color::White(), Color::Black()}),
        Case<ColorRange>("ColourRangeSevenParts", "1.2.3.4.5.6.7", ColorRange{}, true, "0.0.0.0.0.0.0.0"),
        Case<IntSpan>("IntRange", "(2;5)", IntSpan{2, 5}),
        Case<IntSpan>("IntRangeSwapped", "(5;2)", IntSpan{2, 5}, true, "(2;5)"),
        Case<IntSpan>("IntRangeOtherSeparators", "(1,4)", IntSpan{1, 4}, true, "(1;4)"),
        Case<IntSpan>("IntRangeFoundInside", "x(1x4)y", IntSpan{1, 4}, true, "(1;4)"),
        Case<IntSpan>("IntRangeBrackets", "[2,5]", IntSpan{}, true, "(0;0)", Logged::Engine),
        Case<IntSpan>("IntRangeNegative", "(-3;-1)", IntSpan{-3, -1}),
        Case<FloatSpan>("FloatRange", "(0.5;1.5)", FloatSpan{0.5f, 1.5f}),
        Case<FloatSpan>("FloatRangeLeadingPoint", "(.5;2)", FloatSpan{0.5f, 2}, true, "(0.5;2)"),
        Case<FloatSpan>("FloatRangeNegative", "(-1.5;-0.25)", FloatSpan{-1.5f, -0.25f}),
        Case<FloatSpan>("FloatRangeExponent", "(1E-05;1E+08)", FloatSpan{1e-5f, 1e8f}),
        Case<FloatSpan>("FloatRangeBad", "(a;b)", FloatSpan{}, true, "(0;0)", Logged::Engine)),
    [](const auto& info) { return info.param.name; });

// Components are multiplied by 255 in float arithmetic and rounded half to even, unclamped.
TEST(ColourText, ComponentsRoundHalfToEven) {
    struct Row {
        float component;
        const char* text;
    };
    // 0.3f times 255 is about 76.500003, which float arithmetic rounds to 76.5 and half to even
    // takes to 76; double arithmetic would give 77. 0.5 gives 127.5 and so 128, and 1.2 gives 306,
    // above the usual 255.
    for (Row row : {Row{0.3f, "76"}, Row{0.1f, "26"}, Row{1.2f, "306"}, Row{0.5f, "128"}, Row{-0.1f, "-26"},
                    Row{1.0f, "255"}, Row{0.0f, "0"}}) {
        Color c{row.component, 0, 0, 1};
        std::string expected = std::string(" \"") + row.text + ".0.0.255\"";
        EXPECT_EQ(Serializator::ToTextData(c), expected) << row.component;
    }
    EXPECT_EQ(Serializator::ToTextData(ColorRange{Color::White(), Color::Black()}),
              " \"255.255.255.255.0.0.0.255\"");
}

// Seven significant digits, scientific from an exponent of 7 up and below -4.
TEST(FloatText, GeneralFormatWithSevenDigits) {
    struct Row {
        float value;
        const char* text;
    };
    // 9999999 has exponent 6 and stays plain. 99999999 has no exact float and is stored as
    // 100000000, hence "1E+08". Trailing zeros are dropped, and the exponent has a sign and at
    // least two digits.
    for (Row row : {Row{1.0f / 3, "0.3333333"}, Row{12345678.0f, "1.234568E+07"}, Row{9999999.0f, "9999999"},
                    Row{99999999.0f, "1E+08"}, Row{-0.00001f, "-1E-05"}, Row{1.5e-20f, "1.5E-20"},
                    Row{3e38f, "3E+38"}, Row{0.0f, "0"}, Row{100.0f, "100"}, Row{2.5f, "2.5"}})
        EXPECT_EQ(NumberText::FormatFloat(row.value), row.text) << row.value;
}

// Reading is looser than writing: the rows above accept "0F" and "ff", but the written forms are
// "F" and "FF".
TEST(ByteText, UpperCaseHexWithoutLeadingZeros) {
    EXPECT_EQ(Serializator::ToTextData(std::uint8_t{0}), " \"0\"");
    EXPECT_EQ(Serializator::ToTextData(std::uint8_t{10}), " \"A\"");
    EXPECT_EQ(Serializator::ToTextData(std::uint8_t{255}), " \"FF\"");
}

// An unwritable enumeration value leaves its key and colon, and so reads back as empty.
enum class WideKind : long long { Huge = 1LL << 40 };

class EnumOutOfRange : public CapturedLogs {};

TEST_F(EnumOutOfRange, LeavesTheKeyAndIsLogged) {
    std::string builder;
    {
        // Both writers live in this inner scope because closing them completes the text. They are
        // destroyed in reverse order, the block before the document.
        Writer document(builder, -1);
        Writer block = document.Subwriter();
        block.Write("k", WideKind::Huge);
        block.Write("n", 1);
    }
    // The comma after the bare colon shows that the failed field still counts as an entry, so "n"
    // is separated and written as usual.
    EXPECT_EQ(builder, " {\n\t\"k\":,\n\t\"n\":\"1\"\n}\n");
    EXPECT_EQ(hub.Count(), 1u);
}

// A gradient with one orange colour key at 0 and two alpha keys (1 at 0, 0.5 at 1).
class GradientText : public CapturedLogs {
protected:
    static Platform::Gradient Orange() {
        Platform::Gradient gradient;
        gradient.SetKeys({{Color{1, 0.5f, 0, 1}, 0}}, {{1, 0}, {0.5f, 1}});
        return gradient;
    }
    // Times and values stand in parallel lists, the first time belonging to the first value. The
    // text has no final line break, so it serves both as a document to read and, with "\n" added,
    // as the writer's expected output.
    static constexpr const char* Golden = " {\n"
                                          "\t\"gradient\":{\n"
                                          "\t\t\"mode\":\"0\",\n"
                                          "\t\t\"alphaTime\":{\n"
                                          "\t\t\t\"0\",\n"
                                          "\t\t\t\"1\"\n"
                                          "\t\t},\n"
                                          "\t\t\"alphaValue\":{\n"
                                          "\t\t\t\"1\",\n"
                                          "\t\t\t\"0.5\"\n"
                                          "\t\t},\n"
                                          "\t\t\"colorTime\":{\n"
                                          "\t\t\t\"0\"\n"
                                          "\t\t},\n"
                                          "\t\t\"colorValue\":{\n"
                                          "\t\t\t\"255.128.0.255\"\n"
                                          "\t\t}\n"
                                          "\t}\n"
                                          "}";
};

TEST_F(GradientText, WritesTheGoldenBlockAndReadsItBack) {
    std::string builder;
    {
        Writer document(builder, -1);
        Writer block = document.Subwriter();
        block.Write("gradient", Orange());
    }
    EXPECT_EQ(builder, std::string(Golden) + "\n");

    Reader reader(Golden);
    Platform::Gradient read;
    // An assertion that stops the test, as do the size checks, because the lines after them index
    // into the key lists.
    ASSERT_TRUE(reader.Read("gradient", read));
    ASSERT_EQ(read.colorKeys().size(), 1u);
    // Colours lose precision in the text: 0.5 becomes 127.5, is written as 128 and reads back as
    // 128/255, about 0.502. Alphas are written as floats, so 0.5 survives and can be compared with
    // the source directly.
    EXPECT_EQ(read.colorKeys()[0].color, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(read.alphaKeys(), Orange().alphaKeys());
    EXPECT_EQ(hub.Count(), 0u);
}

TEST_F(GradientText, KeysPairUpToTheShorterListAndBadItemsDrop) {
    Reader reader(R"( {"g":{"mode":"1","colorTime":{"0","0.5","1"},"colorValue":{"255.0.0.255","0.0.255.255"},
                     "alphaTime":{"0","x","1"},"alphaValue":{"1","0"}}})");
    int seen = 0;
    Platform::Gradient read;
    ASSERT_TRUE(reader.Read<Platform::Gradient>("g", read, [&](Platform::Gradient& fresh) {
        // The set-up callback sees the new, still empty gradient.
        EXPECT_TRUE(fresh.colorKeys().empty());
        ++seen;
    }));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(read.mode, Platform::GradientMode::Fixed);
    // Three times meet two colours, so the time 1 has no partner and is dropped.
    ASSERT_EQ(read.colorKeys().size(), 2u);
    EXPECT_EQ(read.colorKeys()[1].time, 0.5f);
    // "x" fails to read, so the times 0 and 1 pair with the alphas 1 and 0.
    ASSERT_EQ(read.alphaKeys().size(), 2u);
    // Had the bad item kept its place, the alpha 0 would have been paired with it and not with the
    // time 1.
    EXPECT_EQ(read.alphaKeys()[1].time, 1.0f);
    EXPECT_EQ(read.alphaKeys()[1].alpha, 0.0f);
    // The one message comes from "x"; the unequal lengths of the colour lists add none.
    EXPECT_EQ(hub.Count(), 1u);
}

class Collections : public CapturedLogs {};

TEST_F(Collections, DictionaryWritesTextKeysInWalkOrderOnly) {
    Kovrel::OrderedMap<std::variant<std::string, int>, int> mixed;
    mixed.Add(std::string("a"), 1);
    mixed.Add(5, 2);
    mixed.Add(std::string("b"), 3);
    // The entry with the int key 5 leaves no trace, not even a comma.
    EXPECT_EQ(Serializator::ToTextData(mixed), " {\n\t\"a\":\"1\",\n\t\"b\":\"3\"\n}");

    // After removals the walk, and so the text, follows the places.
    Kovrel::OrderedMap<std::string, std::optional<std::string>> map;
    map.Add("one", "1");
    map.Add("two", "2");
    map.Add("three", std::nullopt);
    // Removing "one" frees its place and "four" then takes it, which is why the last key added is
    // written first.
    map.Remove("one");
    map.Add("four", "4");
    EXPECT_EQ(Serializator::ToTextData(map), " {\n\t\"four\":\"4\",\n\t\"two\":\"2\",\n\t\"three\":\n}");
}

TEST_F(Collections, ByteListsWriteEachByteAsHex) {
    EXPECT_EQ(Serializator::PackerName<std::vector<std::uint8_t>>(), "ListPacker");
    // A byte list is written item by item like other lists; 171 is 10 * 16 + 11, hence "AB".
    EXPECT_EQ(Serializator::ToTextData(std::vector<std::uint8_t>{1, 171}), " {\n\t\"1\",\n\t\"AB\"\n}");
}

TEST_F(Collections, ReadingAWholeListOrDictionaryIsRefusedAndLogged) {
    Reader reader(R"( {"l":{"1","2"},"d":{"a":"1"}})");
    // Both targets start with contents, so the checks below can show that a refused read empties
    // them as well as returning false.
    std::vector<int> list{9};
    Kovrel::OrderedMap<std::string, int> dictionary;
    dictionary.Add("x", 1);
    EXPECT_FALSE(reader.Read("l", list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(reader.Read("d", dictionary));
    EXPECT_EQ(dictionary.Count(), 0u);
    EXPECT_EQ(hub.Texts(), (std::vector<std::string>{
                                "Don't try to unpack IList using this method. Use ReadList",
                                "Don't try to unpack IDictionary using this method. Use ReadDictionary"}));
    // The refusal leaves the document usable: the same reader still gives the list through
    // ReadCollection.
    EXPECT_EQ(reader.ReadCollection<int>("l").ToList(), (std::vector<int>{1, 2}));
}

// The packer of each kind is the first suitable one of the registry order.
TEST(PackerChoice, FollowsTheRegistryOrder) {
    // Adding or removing a packer changes this number.
    EXPECT_EQ(Serializator::PackerNames().size(), 22u);
    EXPECT_EQ(Serializator::PackerName<TestKind>(), "EnumPacker");
    EXPECT_EQ(Serializator::PackerName<std::vector<std::string>>(), "ListPacker");
    EXPECT_EQ(Serializator::PackerName<std::shared_ptr<Kovrel::Serialization::ISerializable>>(),
              "SerializablePacker");
    EXPECT_EQ(Serializator::PackerName<PindlewoodTests::TestRecord>(), "SerializablePacker");
    // An optional is matched by the type it holds. An empty name, as for double below, means that
    // no packer suits the type.
    EXPECT_EQ(Serializator::PackerName<std::optional<GridPoint>>(), "GridPointPacker");
    EXPECT_EQ(Serializator::PackerName<double>(), "");
    EXPECT_EQ(Serializator::PackerName<char>(), "");
    EXPECT_EQ(Serializator::PackerName<short>(), "");
}

} // namespace
