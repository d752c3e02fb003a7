/*
 * Pins down text helpers that take plain, optional or null text: emptiness tests, joining,
 * placeholder formatting, spacing and capitalising names, and regex replacement through callbacks.
 * Several tests run a table of inputs through one helper and print the input on failure. Missing
 * text needs care, because the helpers answer it differently: NameFormat gives empty text, while
 * FirstCharToUppercase and Replace give an empty optional.
 */
#include "utility/ExtensionString.h"

#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace Text = Kovrel::Extensions::ExtensionString;
using Kovrel::Regex;

TEST(ExtensionString, IsNullOrEmptyTellsMissingAndEmptyFromSpaces) {
    std::optional<std::string> missing;
    const std::string* none = nullptr;
    const char* noChars = nullptr;
    EXPECT_TRUE(Text::IsNullOrEmpty(missing));
    EXPECT_TRUE(Text::IsNullOrEmpty(none));
    EXPECT_TRUE(Text::IsNullOrEmpty(noChars));
    EXPECT_TRUE(Text::IsNullOrEmpty(std::string()));
    EXPECT_TRUE(Text::IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(Text::IsNullOrEmpty(" "));
    EXPECT_FALSE(Text::IsNullOrEmpty(std::optional<std::string>(" ")));
}

TEST(ExtensionString, JoinPutsTheSeparatorBetweenEveryTwoValuesEvenBesideMissingOnes) {
    std::vector<std::string> abc{"a", "b", "c"};
    EXPECT_EQ(Text::Join(abc, ", "), "a, b, c");
    EXPECT_EQ(Text::Join(abc), "abc");
    // A missing separator, an empty one and none at all must give the same result.
    EXPECT_EQ(Text::Join(abc, std::nullopt), "abc");
    EXPECT_EQ(Text::Join(abc, ""), "abc");

    // A missing value counts as an empty piece and keeps its place, so n values give n - 1
    // separators: three values with a gap give two dashes in a row, and two nulls give a single
    // bar.
    std::vector<std::optional<std::string>> gap{"a", std::nullopt, "c"};
    EXPECT_EQ(Text::Join(gap, "-"), "a--c");
    std::vector<const char*> nulls{nullptr, nullptr};
    EXPECT_EQ(Text::Join(nulls, "|"), "|");

    EXPECT_EQ(Text::Join(std::vector<std::string>{}, ", "), "");
    EXPECT_EQ(Text::Join(std::vector<int>{1, -2, 30}, "."), "1.-2.30");
    EXPECT_EQ(Text::Join({true, false}, " "), "True False");
}

TEST(ExtensionString, FormatTextFillsPositionsAndEscapes) {
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* expected;
    };
    // Doubled braces stand for one literal brace. A width pads on the left when positive and on
    // the right when negative, so "ab" in width 3 gains one space on either side. A format part
    // such as N2 is accepted but leaves a text value as it is, and a space is allowed after the
    // position.
    const Case cases[] = {
        {"Store/{0}/title", {"gems"}, "Store/gems/title"},
        {"Levels/{0}/{1}", {"12", "stars"}, "Levels/12/stars"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"no placeholders", {}, "no placeholders"},
        {"[{0,3}][{0,-3}]", {"ab"}, "[ ab][ab ]"},
        {"{0:N2}", {"7"}, "7"},
        {"{0 }", {"v"}, "v"},
        {"", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text::FormatText(c.format, c.values), c.expected) << c.format;

    EXPECT_EQ(Text::FormatText("Bind.{0}", 3), "Bind.3");
    EXPECT_EQ(Text::FormatText("priceValue.{0}.{1}", std::string("gold"), 1.5f), "priceValue.gold.1.5");
    // An empty optional fills its position with nothing, and a float is written in its short form,
    // 0.1, without the extra digits it would show when widened to double.
    EXPECT_EQ(Text::FormatText("{0}|{1}", std::optional<std::string>(), 0.1f), "|0.1");
}

TEST(ExtensionString, FormatTextRejectsMalformedPlaceholdersAndMissingPositions) {
    // One value is supplied for each of these, so position 0 exists and a case using it can fail
    // only on its syntax. A space is refused before the position although it is allowed after it,
    // a single closing brace is refused even behind a complete placeholder, and a position too
    // long for a 32-bit integer must end in the same error type.
    const char* malformed[] = {"{",    "}",    "a{0",     "{x}",  "{ 0}",
                               "{-1}", "{0,}", "{0:a{b}", "{0}}", "{99999999999}"};
    for (const char* format : malformed)
        EXPECT_THROW(Text::FormatText(format, std::vector<std::string>{"v"}), Kovrel::FormatError) << format;
    // Well-formed text fails as well when it asks for position 1 and only position 0 was given.
    EXPECT_THROW(Text::FormatText("Levels/{0}/{1}", std::vector<std::string>{"12"}), Kovrel::FormatError);
    EXPECT_THROW(Text::FormatText("{0}"), Kovrel::FormatError);
}

TEST(ExtensionString, NameFormatSpacesWordsBetweenLowerAndUpperAsciiOnly) {
    // A space goes in only where a lowercase letter meets an uppercase one. In "UIAreaRect" that
    // happens once, before "Rect", because "IA" is two capitals; in "level2Name" it never happens,
    // because a digit is not a lowercase letter. The first letter is capitalised in either case.
    const std::pair<const char*, const char*> cases[] = {
        {"LevelScriptOrdered", "Level Script Ordered"},
        {"level2Name", "Level2Name"},
        {"UIAreaRect", "UIArea Rect"},
        {"aB", "A B"},
        {"already Spaced", "Already Spaced"},
        {"", ""},
    };
    for (auto& [name, expected] : cases)
        EXPECT_EQ(Text::NameFormat(name), expected) << name;
    EXPECT_EQ(Text::NameFormat(std::optional<std::string>()), "");
}

TEST(ExtensionString, NameFormatStripsOnlyTheAffixesTheNameCarries) {
    struct Case {
        const char* name;
        std::optional<std::string> prefix;
        std::optional<std::string> suffix;
        bool addSpaces;
        const char* expected;
    };
    // A prefix counts only at the very start, so "Script" in the middle of "LevelScriptOrdered"
    // stays. Empty affixes strip nothing, yet the first letter is still capitalised, and a name
    // made up wholly of its prefix becomes empty.
    const Case cases[] = {
        {"BuildLevelNode", std::nullopt, "Node", true, "Build Level"},
        {"LevelScriptOrdered", "LevelScript", std::nullopt, false, "Ordered"},
        {"LevelScriptOrdered", "Script", "Node", true, "Level Script Ordered"},
        {"levelNode", "", "", false, "LevelNode"},
        {"Node", "Node", std::nullopt, true, ""},
        // Prefix and suffix overlap: nothing is left rather than a failure.
        {"AB", "AB", "B", false, ""},
        {"", "A", "B", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text::NameFormat(c.name, c.prefix, c.suffix, c.addSpaces), c.expected) << c.name;
}

TEST(ExtensionString, FirstCharToUppercaseDecodesTheFirstCharacter) {
    // Changing only the last byte is not enough: C5 80 turns into C4 BF, where the lead byte
    // changes too. Characters without an uppercase form and a lead byte with nothing after it come
    // back untouched.
    const std::pair<const char*, const char*> cases[] = {
        {"aBC", "ABC"},
        {"ABC", "ABC"},
        {"1a", "1a"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},
        {"\xC3\xBF", "\xC5\xB8"},
        {"\xC5\x82x", "\xC5\x81x"},
        {"\xC5\x80", "\xC4\xBF"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\xC3", "\xC3"},
        {"", ""},
    };
    for (auto& [name, expected] : cases)
        EXPECT_EQ(Text::FirstCharToUppercase(name), std::optional<std::string>(expected)) << name;
    EXPECT_EQ(Text::FirstCharToUppercase(std::optional<std::string>()), std::nullopt);
}

TEST(ExtensionString, ReplaceCallsBackForEveryMatch) {
    auto hash = [](std::string_view) { return std::string("#"); };
    EXPECT_EQ(Text::Replace("a1b22", "[0-9]+", hash), std::optional<std::string>("a#b#"));
    EXPECT_EQ(Text::Replace("abc", "[0-9]+", hash), std::optional<std::string>("abc"));
    // Empty input gives no value instead of an empty string, whereas text without a match is
    // returned as it was.
    EXPECT_EQ(Text::Replace("", "[0-9]+", hash), std::nullopt);
    EXPECT_EQ(Text::Replace(std::optional<std::string>(), "[0-9]+", hash), std::nullopt);

    Regex named("(?<key>[a-z]+)=(?<value>[0-9]+)");
    Text::MatchEvaluator swap = [](const Regex::Match& m) {
        return std::string(m.Group("value")) + "=" + std::string(m.Group("key"));
    };
    EXPECT_EQ(Text::Replace("x=1, yy=22", named, swap), std::optional<std::string>("1=x, 22=yy"));

    // Empty matches insert between characters, as the spacing of names does.
    Regex between("(?<=[a-z])(?=[A-Z])");
    EXPECT_EQ(Text::Replace("aBcD", between, [](std::string_view) { return std::string("_"); }),
              std::optional<std::string>("a_Bc_D"));
}

TEST(ExtensionString, ReplaceChecksItsArgumentsInOrder) {
    Text::TextEvaluator noText;
    Text::MatchEvaluator noMatch;
    Regex digits("[0-9]");
    // Returns the message of a NullReferenceError, which names the argument that was refused. An
    // exception of another type passes through and fails the test.
    auto message = [](auto call) {
        try {
            call();
        } catch (const Kovrel::NullReferenceError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // The match form looks at the text first, so an empty text hides a missing regex or callback.
    EXPECT_EQ(Text::Replace("", nullptr, noMatch), std::nullopt);
    EXPECT_EQ(message([&] { Text::Replace("a", nullptr, noMatch); }), "regex");
    EXPECT_EQ(message([&] { Text::Replace("a", &digits, noMatch); }), "replace");
    // The text form tests its callback before anything else.
    EXPECT_EQ(message([&] { Text::Replace("", &digits, noText); }), "replace");
    EXPECT_EQ(message([&] { Text::Replace("", nullptr, noText); }), "replace");
    // With a usable callback the empty text is answered before the regex is looked at; the next
    // check uses "a" and therefore reaches the null regex.
    EXPECT_EQ(
        Text::Replace("", static_cast<const Regex*>(nullptr), [](std::string_view) { return std::string(); }),
        std::nullopt);
    EXPECT_EQ(message([&] { Text::Replace("a", nullptr, [](std::string_view) { return std::string(); }); }),
              "regex");
    // The pattern form builds its pattern before anything else.
    EXPECT_THROW(Text::Replace("", "(", noText), Kovrel::FormatError);
}

TEST(ExtensionString, ReplaceCallsDoNotShareABuffer) {
    Regex digit("[0-9]");
    // A callback that replaces inside its own replacement, and one that fails part-way.
    Text::TextEvaluator nested = [&digit](std::string_view) {
        // The inner call runs while the outer one is still building its result. Each digit becomes
        // "<1>" and then "<n>", so text kept in common storage would show up as a wrong outer
        // result.
        return *Text::Replace("<1>", digit, [](std::string_view) { return std::string("n"); });
    };
    EXPECT_EQ(Text::Replace("a1b2", digit, nested), std::optional<std::string>("a<n>b<n>"));

    int calls = 0;
    // The first match has already produced "X" when the second one throws. The two calls that
    // follow must yield exactly "#z", which shows that the abandoned partial text does not leak
    // into them.
    Text::TextEvaluator failing = [&calls](std::string_view) -> std::string {
        if (++calls == 2) throw std::runtime_error("callback failed");
        return "X";
    };
    EXPECT_THROW(Text::Replace("1-2-3", digit, failing), std::runtime_error);
    EXPECT_EQ(Text::Replace("9z", digit, [](std::string_view) { return std::string("#"); }),
              std::optional<std::string>("#z"));
    EXPECT_EQ(Text::Replace("9z", digit, [](std::string_view) { return std::string("#"); }),
              std::optional<std::string>("#z"));
}

} // namespace
