/*
 * Pins the exact numbers that KRandom and the helpers built on it produce, so any change to the
 * arithmetic, the key checksum or the number of draws shows up. An unkeyed draw replaces the state
 * read by Last, while a keyed draw is computed from the seed and the key and leaves that state
 * alone. Many tests therefore check Last after a call to count the draws it used. Values, ranges,
 * picks, generated keys and shuffles all rest on these draws, and the stored text form must bring
 * back both seed and state.
 */
#include "utility/KRandom.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"
#include "utility/CheckSum.h"
#include "utility/RandomExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <string>
#include <vector>

// The reference numbers below were worked out by hand from the generator's rules (64-bit wrapping
// products, remainders cut toward zero, fractions in single precision), not taken from this code.
namespace {

using Kovrel::KRandom;
using Kovrel::Extensions::ExtensionString::CheckSum;
namespace Ext = Kovrel::Extensions::ExtensionsIEnumerator;

// A generator in the state `last`; the tables give the state that comes just before the draw
// they look at.
KRandom BeforeDraw(std::int64_t last) {
    // The seed is a placeholder: unkeyed draws read only the second argument.
    return KRandom(1, last);
}

TEST(KRandom, UnkeyedDrawsFollowTheMinimalStandard) {
    struct Case {
        std::int64_t seed;
        std::vector<std::int64_t> draws;
    };
    // Each draw is the previous state times 16807, modulo 2147483647. From 12 this gives 201684,
    // then 201684 * 16807 = 3389702988, which leaves 1242219341.
    for (const Case& c : {Case{1, {16807, 282475249, 1622650073, 984943658, 1144108930}},
                          Case{12, {201684, 1242219341, 144448053, 1081905661, 844405278}}}) {
        KRandom random(c.seed);
        for (std::int64_t expected : c.draws)
            EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
        EXPECT_EQ(random.Last(), c.draws.back());
        EXPECT_EQ(random.SeedValue(), c.seed);
    }
    EXPECT_EQ(KRandom::staticMain()->SeedValue(), 12);
    // The static form takes the state as its argument, so no generator is advanced.
    EXPECT_EQ(KRandom::GetNext(12), 201684);
}

TEST(KRandom, CheckSumOfKeys) {
    struct Case {
        std::string text;
        std::int64_t sum;
    };
    // The last two rows hold zero bytes. They must reach CheckSum as a string_view with its
    // length, since a plain C string would end at the first zero.
    for (const Case& c : {Case{"", 12345}, Case{"abc", 32569}, Case{"Gameplay", 22661},
                          Case{"Shuffle_0", 17852}, Case{"Generator_(3, 5)", 14088},
                          Case{std::string(1, '\0'), -9122}, Case{std::string("a\0b", 3), -20250}})
        EXPECT_EQ(CheckSum(std::string_view(c.text)), c.sum) << c.text;
}

TEST(KRandom, CheckSumWalksUtf16CodeUnits) {
    // UTF-8 input must give the sum of its UTF-16 form, so the two bytes here count as one unit.
    EXPECT_EQ(CheckSum("\xC3\xA9"), CheckSum(u"\u00E9"));
    EXPECT_EQ(CheckSum("\xF0\x9F\x98\x80"), CheckSum(u"\U0001F600")); // two surrogate units
    EXPECT_EQ(CheckSum(u"\U0001F600"), CheckSum(std::u16string{0xD83D, 0xDE00}));
    // A byte that cannot occur in UTF-8 counts as the replacement character U+FFFD.
    EXPECT_EQ(CheckSum("a\xFF"), CheckSum(u"a\uFFFD"));
    EXPECT_EQ(CheckSum("\xE2\x82"), CheckSum(u"\uFFFD")); // cut short
    EXPECT_THROW(CheckSum(static_cast<const char*>(nullptr)), Kovrel::NullReferenceError);
}

TEST(KRandom, KeyedDrawsDependOnSeedAndKeyOnly) {
    KRandom random(12);
    // A keyed draw multiplies the seed by the checksum of the key and takes one step from there:
    // 12 * 32569 = 390828, times 16807 is 6568646196, and the remainder by 2147483647 is
    // 126195255.
    EXPECT_EQ(random.Next("abc"), 126195255);
    EXPECT_EQ(random.Next("abc"), 126195255);
    EXPECT_EQ(random.Last(), 12);
    // The empty key is a keyed draw with the code 12345, not an unkeyed step.
    EXPECT_EQ(random.Next(""), 342305333);
    EXPECT_EQ(random.Last(), 12);
    // Two unkeyed steps move the state, yet the same key must still give the same number
    // afterwards.
    random.Next();
    random.Next();
    EXPECT_EQ(random.Next("abc"), 126195255);
    EXPECT_EQ(random.Next(std::string("Gameplay")), 275393830);
    EXPECT_EQ(random.Next(std::optional<std::string>()), 144448053); // no key: the third unkeyed step
    EXPECT_EQ(KRandom::staticMain()->Next("abc"), 126195255);

    // A seed of 0 is stored as 1 but the state stays 0. Unkeyed draws are then stuck at 0, while
    // keyed draws work from the seed 1: 32569 * 16807 = 547387183.
    KRandom zero(0);
    EXPECT_EQ(zero.SeedValue(), 1);
    EXPECT_EQ(zero.Last(), 0);
    EXPECT_EQ(zero.Next(), 0);
    EXPECT_EQ(zero.Next(), 0);
    EXPECT_EQ(zero.Next("abc"), 547387183);
}

class ClockSeed : public ::testing::Test {
protected:
    // The tick source is static and would otherwise carry over into later tests that create a
    // generator without a seed.
    void TearDown() override { KRandom::SetTickSource(nullptr); }
};

TEST_F(ClockSeed, ClockSizedSeedWrapsAndStaysNegative) {
    KRandom::SetTickSource([] { return std::int64_t{638400000000000000}; });
    KRandom random;
    EXPECT_EQ(random.SeedValue(), 638400000000000000);
    EXPECT_EQ(random.Last(), 638400000000000000);
    // 638400000000000000 * 16807 wraps past 2^63 before the remainder is taken.
    EXPECT_EQ(random.Next(), -1481782374);
    // The remainder takes the sign of the product, so once the state is negative the following
    // draws are negative too. Value and Range still give results inside their usual bounds.
    EXPECT_EQ(random.Next(), -2095989206);
    EXPECT_FLOAT_EQ(random.Value(), 0.9854899f);
    EXPECT_EQ(random.Range(0, 9), 1);

    // A clock reading of 0 is treated like an explicit seed of 0.
    KRandom::SetTickSource([] { return std::int64_t{0}; });
    KRandom zero;
    EXPECT_EQ(zero.SeedValue(), 1);
    EXPECT_EQ(zero.Last(), 0);
}

TEST(KRandom, NegativeStateMirrorsPositive) {
    KRandom negative(1, -12), positive(1, 12);
    for (int i = 0; i < 4; ++i) {
        // The copies take the Next draw, so the originals advance only through the four calls
        // below and stay in step with each other.
        KRandom n = negative, p = positive;
        EXPECT_EQ(n.Next(), -p.Next());
        EXPECT_EQ(negative.Value(), positive.Value());
        EXPECT_EQ(negative.Range(0, 9), positive.Range(0, 9));
        EXPECT_EQ(negative.Sign(), positive.Sign());
        EXPECT_EQ(negative.Range(-2.0f, 3.0f), positive.Range(-2.0f, 3.0f));
    }
}

TEST(KRandom, FractionsAndRangesAtTheEdges) {
    struct Case {
        std::int64_t last; // the state before the draw
        std::int64_t draw;
        float value;
        int range09;
    };
    // Near 2^31 floats are 128 apart. 2147483584 lies halfway between two of them and rounds up,
    // giving the fraction 1.0, while 2147483583 rounds down and gives 0.99999994. With a fraction
    // of 1.0 the range 0 to 9 must still end at 9, not 10.
    for (const Case& c : {Case{739806647, 2147483646, 1.0f, 9}, Case{1510662174, 2147483584, 1.0f, 9},
                          Case{102985174, 2147483583, 0.99999994f, 9}, Case{703838500, 1073741824, 0.5f, 5},
                          Case{0, 0, 0.0f, 0}}) {
        KRandom a = BeforeDraw(c.last), b = BeforeDraw(c.last), s = BeforeDraw(c.last),
                f = BeforeDraw(c.last);
        // The draw is made on a temporary copy, so a is still in its starting state for Value.
        EXPECT_EQ(KRandom(a).Next(), c.draw);
        EXPECT_EQ(a.Value(), c.value) << c.draw;
        EXPECT_EQ(b.Range(0, 9), c.range09) << c.draw;
        EXPECT_EQ(s.Sign(), c.value > 0.5f ? 1 : -1) << c.draw; // exactly one half gives -1
        EXPECT_EQ(f.Range(4.0f, 2.0f), 2.0f + 2.0f * c.value) << c.draw;
    }

    KRandom swapped(12), ordered(12);
    // Both bounds are included, so 2 to 5 has four outcomes. The second draw is about 0.578 of the
    // span, and 0.578 * 4 = 2.3 is cut to 2, giving 2 + 2 = 4.
    for (int expected : {2, 4, 2, 4, 3}) {
        EXPECT_EQ(swapped.Range(5, 2), expected);
        EXPECT_EQ(ordered.Range(2, 5), expected);
    }
    KRandom same(12);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(same.Range(3, 3), 3);
    KRandom floats(12);
    // The lower bound is the base even when it comes second: the first draw, 201684 / 2147483647,
    // is about 0.0000939, and 2 + 2 * 0.0000939 is about 2.000188.
    for (float expected : {2.000187873840332f, 3.156907081604004f, 2.1345276832580566f})
        EXPECT_EQ(floats.Range(4.0f, 2.0f), expected);
}

// Bounds where single precision cannot hold every integer: the result still stays inside them.
TEST(KRandom, IntegerRangeStaysInsideWideBounds) {
    struct Case {
        int min, max;
    };
    // The full int range spans more values than an int can count, and 16777217 is the smallest
    // positive integer that a float cannot hold.
    for (const Case& c : {Case{INT_MIN, INT_MAX}, Case{0, INT_MAX}, Case{INT_MAX - 1, INT_MAX},
                          Case{16777217, 16777219}, Case{INT_MIN, INT_MIN + 2}}) {
        KRandom random(12);
        for (int i = 0; i < 20; ++i) {
            int x = random.Range(c.min, c.max);
            EXPECT_GE(x, c.min);
            EXPECT_LE(x, c.max);
        }
        // From this state the next fraction is exactly 1.0, which must give the upper bound
        // itself, neither a rounded neighbour nor an overflow.
        KRandom top = BeforeDraw(739806647);
        EXPECT_EQ(top.Range(c.min, c.max), c.max);
    }
}

TEST(KRandom, SeedNewRandomAndValueRange) {
    KRandom parent(12);
    // Seed with a key gives the same number as Next with that key, and the keyed NewRandom uses it
    // as the child's seed. The parent's state does not move.
    EXPECT_EQ(parent.Seed("abc"), 126195255);
    auto keyed = parent.NewRandom("abc");
    EXPECT_EQ(keyed->SeedValue(), 126195255);
    EXPECT_EQ(keyed->Last(), 126195255);
    EXPECT_EQ(parent.Last(), 12);
    // Without a key the child is seeded from an unkeyed draw, which advances the parent.
    auto unkeyed = parent.NewRandom();
    EXPECT_EQ(unkeyed->SeedValue(), 201684);
    EXPECT_EQ(parent.Last(), 201684);
    // The draw from state 0 is 0, so the child again gets seed 1 with state 0.
    auto fromZero = KRandom(0).NewRandom();
    EXPECT_EQ(fromZero->SeedValue(), 1);
    EXPECT_EQ(fromZero->Last(), 0);

    KRandom picker(12);
    std::vector<int> none;
    // An empty collection gives a default value and uses no draw, as the unchanged Last shows.
    EXPECT_EQ(picker.ValueRange(none), 0);
    EXPECT_EQ(picker.Last(), 12);
    std::vector<std::string> values{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    EXPECT_EQ(picker.ValueRange(values), "a"); // 201684 -> index 0
    EXPECT_EQ(picker.ValueRange(values), "f"); // 1242219341 -> index 5
    EXPECT_EQ(picker.Last(), 1242219341);
}

class KRandomStoredText : public ::testing::Test {
protected:

    // Wraps the text as a quoted field of a small document, so the tests go through the same
    // Reader call as a stored generator. The text is inserted unescaped and must not contain
    // quotes.
    static std::shared_ptr<KRandom> ReadText(const std::string& text) {
        Kovrel::Serialization::Reader reader(" {\"random\":\"" + text + "\"}");
        return reader.Read<std::shared_ptr<KRandom>>("random");
    }

    // Its count separates input that is rejected silently from input that is reported.
    PindlewoodTests::LogCapture sink;
};

TEST_F(KRandomStoredText, WritesSeedAloneOrSeedDotLast) {
    using Kovrel::Serialization::Serializator;
    // The state is left out while it still equals the seed, since reading the seed alone restores
    // both.
    EXPECT_EQ(Serializator::ToTextData(KRandom(12, 12)), " \"12\"");
    EXPECT_EQ(Serializator::ToTextData(KRandom(12, 201684)), " \"12.201684\"");
    // The dot separates two integers and is not a decimal point: this is seed 1 with state 0.
    EXPECT_EQ(Serializator::ToTextData(KRandom(0)), " \"1.0\"");
    EXPECT_EQ(Serializator::ToTextData(KRandom(-5, -7)), " \"-5.-7\"");

    std::string builder;
    {
        // Both writers are destroyed at the end of this scope, before the text is searched, so the
        // closing brace is expected in it.
        Kovrel::Serialization::Writer document(builder, -1);
        auto block = document.Subwriter();
        block.Write("random", std::make_shared<KRandom>(12, 201684));
        // A null pointer still writes its name, with nothing after the colon.
        block.Write("none", std::shared_ptr<KRandom>());
    }
    EXPECT_NE(builder.find("\t\"random\":\"12.201684\",\n\t\"none\":\n}"), std::string::npos) << builder;
    EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(KRandomStoredText, ReadsBackAsWritten) {
    struct Case {
        const char* text;
        std::int64_t seed, last;
    };
    // The text "0" passes through the same zero rule as the constructor and becomes seed 1 with
    // state 0, so it is written back as "1.0". Blanks around the number are accepted.
    for (const Case& c :
         {Case{"12", 12, 12}, Case{"12.201684", 12, 201684}, Case{"0", 1, 0}, Case{"-5.-7", -5, -7},
          Case{" 42 ", 42, 42}, Case{"638400000000000000.-1481782374", 638400000000000000, -1481782374}}) {
        auto random = ReadText(c.text);
        ASSERT_NE(random, nullptr) << c.text;
        EXPECT_EQ(random->SeedValue(), c.seed) << c.text;
        EXPECT_EQ(random->Last(), c.last) << c.text;
    }
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(*ReadText("0")), " \"1.0\"");
    EXPECT_EQ(ReadText("12")->Next(), 201684);
    EXPECT_EQ(sink.Count(), 0u);

    auto optional = Kovrel::Serialization::Reader(R"( {"r":"12.5"})").Read<std::optional<KRandom>>("r");
    ASSERT_TRUE(optional.has_value());
    EXPECT_EQ(optional->Last(), 5);
}

TEST_F(KRandomStoredText, ThreePartsGiveNoGeneratorAndBadNumbersAreLogged) {
    // The holder starts non-null to show that reading clears it. Three parts count as a successful
    // read of no generator, with nothing logged.
    auto holder = std::make_shared<KRandom>(3);
    Kovrel::Serialization::Reader reader(R"( {"r":"1.2.3"})");
    EXPECT_TRUE(reader.Read("r", holder));
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(sink.Count(), 0u);

    // A bad first number is logged even when there are three parts, as "x.1.2" shows.
    // 9223372036854775808 is one more than a 64-bit signed integer can hold.
    for (const char* bad : {"abc", "12.x", "12.", "x.1.2", "9223372036854775808", "1 2"}) {
        // Cleared on each pass so that the count below covers one input only.
        sink.Clear();
        EXPECT_EQ(ReadText(bad), nullptr) << bad;
        EXPECT_EQ(sink.Count(), 1u) << bad;
    }
    // The lowest 64-bit value is still in range, one step further from zero than the highest.
    EXPECT_EQ(ReadText("-9223372036854775808")->SeedValue(), INT64_MIN);
}

TEST(RandomExtensions, GetRandomAndGrabRandom) {
    std::vector<std::string> letters{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    KRandom random(12);
    EXPECT_EQ(Ext::GetRandom(letters, &random, "pick"), "f");
    EXPECT_EQ(Ext::GetRandom(letters, &random, "pick"), "f");
    // 12 * 14088 * 16807 leaves 693840545, about 0.323 of the span, so index 3 of the ten letters
    // is picked.
    EXPECT_EQ(Ext::GetRandom(letters, &random, "Generator_(3, 5)"), "d");
    EXPECT_EQ(random.Last(), 12);
    EXPECT_EQ(Ext::GetRandom(letters, &random), "a");
    EXPECT_EQ(random.Last(), 201684);

    // A collection without indexing picks the same as its array copy would.
    std::list<std::string> linked(letters.begin(), letters.end());
    KRandom again(12);
    EXPECT_EQ(Ext::GetRandom(linked, &again, "pick"), "f");

    std::vector<int> empty;
    EXPECT_EQ(Ext::GetRandom(empty, &random), 0);
    // A missing collection is treated like an empty one: a default value and no draw.
    EXPECT_EQ(Ext::GetRandom(static_cast<const std::vector<int>*>(nullptr), &random), 0);
    EXPECT_EQ(random.Last(), 201684);

    std::vector<std::string> one{"only"};
    EXPECT_EQ(Ext::GrabRandom(one, &random), "only");
    EXPECT_TRUE(one.empty());
    // The vector is empty by now, so a default string comes back.
    EXPECT_EQ(Ext::GrabRandom(one, &random), "");

    // Index 2 is picked ("x"); the first equal element is the one removed.
    KRandom grabber(12);
    // Skips the first draw so that the next is 1242219341, about 0.578 of the span: 0.578 * 5 =
    // 2.9 is cut to index 2.
    grabber.Next();
    std::vector<std::string> duplicates{"x", "y", "x", "z", "w"};
    EXPECT_EQ(Ext::GrabRandom(duplicates, &grabber), "x");
    EXPECT_EQ(duplicates, (std::vector<std::string>{"y", "x", "z", "w"}));

    // Unlike GetRandom, which accepts a missing collection, GrabRandom has to remove from it and
    // throws.
    EXPECT_THROW(Ext::GrabRandom(static_cast<std::vector<int>*>(nullptr)), Kovrel::NullReferenceError);
}

TEST(RandomExtensions, GenerateKey) {
    KRandom random(12);
    // A length of 0 or less returns before any draw. That is also why the null generator further
    // down is accepted with length 0 but not with 8.
    EXPECT_EQ(Ext::GenerateKey(&random, 0), "");
    EXPECT_EQ(Ext::GenerateKey(&random, -3), "");
    EXPECT_EQ(random.Last(), 12);
    EXPECT_EQ(Ext::GenerateKey(&random, 8), "aJeFyMJj");
    EXPECT_EQ(random.Last(), 314341360); // the eighth draw
    EXPECT_EQ(Ext::GenerateKey(nullptr, 0), "");
    EXPECT_THROW(Ext::GenerateKey(nullptr, 8), Kovrel::NullReferenceError);
}

TEST(RandomExtensions, ShuffleOrders) {
    const std::vector<std::string> letters{"a", "b", "c", "d", "e"};
    auto random = std::make_shared<KRandom>(12);

    auto unkeyed = Ext::Shuffle(letters, random);
    EXPECT_EQ(random->Last(), 12); // lazy: nothing drawn yet
    // The result matches swapping each place from the last down to the second with an earlier one
    // chosen by a draw. The draws pick places 0, 1, 0 and 0, which turns a b c d e into d c e b a.
    EXPECT_EQ(unkeyed.ToList(), (std::vector<std::string>{"d", "c", "e", "b", "a"}));
    EXPECT_EQ(random->Last(), 1081905661); // n - 1 draws
    // A second walk draws again from where the generator now stands, so an unkeyed order is not
    // repeatable.
    EXPECT_EQ(unkeyed.ToList(), (std::vector<std::string>{"c", "a", "d", "e", "b"}));
    EXPECT_EQ(random->Last(), 314341360);

    auto keyed = Ext::Shuffle(letters, random, "Shuffle_0");
    std::vector<std::string> keyedOrder{"d", "a", "b", "e", "c"};
    // Keyed draws leave the state alone, so each walk repeats the same order.
    EXPECT_EQ(keyed.ToList(), keyedOrder);
    EXPECT_EQ(keyed.ToList(), keyedOrder);
    EXPECT_EQ(random->Last(), 314341360);
    // A source without indexing is copied first and gives the same order.
    std::list<std::string> linked(letters.begin(), letters.end());
    EXPECT_EQ(Ext::Shuffle(linked, random, "Shuffle_0").ToList(), keyedOrder);

    // With two elements the only earlier place is the first, so they swap whatever the seed is.
    for (std::int64_t seed : {1LL, 12LL, 638400000000000000LL, -5LL})
        EXPECT_EQ(Ext::Shuffle(std::vector<int>{7, 8}, std::make_shared<KRandom>(seed)).ToList(),
                  (std::vector<int>{8, 7}));
    // Sequences of zero or one element need no swap and no draw, which the Last check below
    // confirms.
    EXPECT_TRUE(Ext::Shuffle(std::vector<int>{}, random).ToList().empty());
    EXPECT_EQ(Ext::Shuffle(std::vector<int>{4}, random).ToList(), std::vector<int>{4});
    EXPECT_EQ(random->Last(), 314341360);

    // Every element leaves its place.
    for (std::int64_t seed : {1LL, 12LL, 99LL, 123456789LL}) {
        for (int n = 2; n <= 9; ++n) {
            std::vector<int> source(n);
            for (int i = 0; i < n; ++i)
                source[i] = i;
            auto order = Ext::Shuffle(source, std::make_shared<KRandom>(seed)).ToList();
            for (int i = 0; i < n; ++i)
                EXPECT_NE(order[i], i) << "seed " << seed << " n " << n;
        }
    }
}

TEST(RandomExtensions, ShuffleOfASharedListReadsItLive) {
    auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b", "c", "d", "e"});
    auto random = std::make_shared<KRandom>(12);
    // The order is settled at the first step, but each element is read from the shared list only
    // when the walk reaches it.
    auto walk = Ext::Shuffle(list, random).Walk();
    auto at = walk.begin();
    EXPECT_EQ(*at, "d");
    (*list)[2] = "C";
    ++at;
    EXPECT_EQ(*at, "C");

    auto shrinking = Ext::Shuffle(list, std::make_shared<KRandom>(12)).Walk();
    auto step = shrinking.begin();
    EXPECT_EQ(*step, "d");
    // The next place in the order is index 2, which no longer exists in a list of two.
    list->resize(2);
    EXPECT_THROW(++step, Kovrel::OutOfRangeError);

    // A null shared list gives an empty walk, not an error.
    EXPECT_TRUE(Ext::Shuffle(std::shared_ptr<std::vector<int>>(), random).ToList().empty());
}

} // namespace
