/*
 * Tests the text side of the UI in stages: markup parsed into spans, spans laid out as pieces,
 * links found by position in a label, and texts looked up by key in language documents. The markup
 * tests compare whole parses as lists of short strings, and the layout tests use fixed metrics so
 * that their numbers can be worked out by hand. The text table is static state that outlives a
 * test, so its fixture points the catalog at a temporary folder and resets the table on the way in
 * and out.
 */
#include "platform/CatalogText.h"
#include "platform/LocalizedString.h"
#include "platform/RichTextTags.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TextLayout.h"
#include "platform/TextTable.h"
#include "platform/UIRect.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Platform::RichTextSpan;
using Platform::RichTextTags;
using Platform::TextAlignment;
using Platform::TextLayout;

// A span as one line of text, so a whole parse compares as a list of texts.
std::string Describe(const RichTextSpan& span) {
    // A break is described by the bar alone, so a style it may carry is not compared.
    if (span.lineBreak)
        return "|";
    std::string text = span.text;
    // A relative size of 1 is the default and is left out, while an absolute size of 1 would be
    // written. std::to_string gives six decimals and the cut keeps four characters: 0.6 reads
    // "0.60" and 40 reads "40.0".
    if (span.size != 1 || span.absoluteSize)
        text += (span.absoluteSize ? " size=" : " size*") + std::to_string(span.size).substr(0, 4);
    if (span.color)
        text += " " + RichTextTags::ColorText(*span.color);
    // Three characters are kept here, so 0.7 reads "0.7". The "em" tells a width relative to the
    // text size from one in plain units.
    if (span.monospace > 0)
        text += " mono=" + std::to_string(span.monospace).substr(0, 3) + (span.monospaceEm ? "em" : "");
    if (span.spacing > 0)
        text += " space=" + std::to_string(span.spacing).substr(0, 3) + (span.spacingEm ? "em" : "");
    // The link comes last, so an expected text has to name its styles in the order size, colour,
    // monospace, spacing, link.
    if (!span.link.empty())
        text += " link=" + span.link;
    return text;
}

std::vector<std::string> Spans(const std::string& markup) {
    std::vector<std::string> described;
    for (auto& span : RichTextTags::Parse(markup))
        described.push_back(Describe(span));
    return described;
}

TEST(RichText, MarkupReadsIntoStyledSpans) {
    struct Case {
        std::string markup;
        std::vector<std::string> spans;
    };
    // The nested colours show that a closing tag goes back to the colour around it: red, blue,
    // then red again. Short colours are widened and an absent alpha is full, so #00F reads
    // #0000FFFF.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"{0}<br><size=60%>{1}</size>", {"{0}", "|", "{1} size*0.60"}},
        {"a\nb", {"a", "|", "b"}},
        {"<size=40>big</size> small", {"big size=40.0", " small"}},
        {"<color=#FF0000>red <color=#00F>blue</color> red</color>",
         {"red  #FF0000FF", "blue #0000FFFF", " red #FF0000FF"}},
        {"<mspace=0.7em>12:05</mspace>", {"12:05 mono=0.7em"}},
        {"<cspace=2>wide</cspace>", {"wide space=2.0"}},
        {"see <link=\"https://pindlewood.example/help\">help</link>.",
         {"see ", "help link=https://pindlewood.example/help", "."}},
        {"<link=id>a</link><link='b'>c</link>", {"a link=id", "c link=b"}},
        // What is not the markup's stays as written.
        {"1 < 2 and 3 > 2", {"1 < 2 and 3 > 2"}},
        {"<b>bold</b>", {"<b>bold</b>"}},
        {"<size=huge>x</size>", {"<size=huge>x</size>"}},
        {"<color=red>x", {"<color=red>x"}},
        {"<size=-5>x", {"<size=-5>x"}},
        {"</color>stray", {"</color>stray"}},
        {"<<br>>", {"<", "|", ">"}},
        {"unclosed <size=50%", {"unclosed <size=50%"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Spans(test.markup), test.spans) << test.markup;
}

TEST(RichText, HelpersWriteMarkupTheParserReadsBack) {
    // The size is a factor written as a percentage, so 2 becomes 200%. The inner tag closes first.
    std::string timer = RichTextTags::Size(RichTextTags::Monospace("04:01", 0.7f), 2);
    EXPECT_EQ(timer, "<size=200%><mspace=0.7em>04:01</mspace></size>");
    EXPECT_EQ(Spans(timer), std::vector<std::string>{"04:01 size*2.00 mono=0.7em"});
    // Half of 255 is 127.5, which is rounded up to 128, hence the 80 in the green place.
    EXPECT_EQ(Spans(RichTextTags::Colored("take", {0, 0.5f, 1, 1})), std::vector<std::string>{"take #0080FFFF"});
    EXPECT_EQ(RichTextTags::Strip("a<br><link=x>b</link> <size=50%>c</size>"), "a\nb c");

    // The limit counts the kept characters without the ellipsis: "Hello there," is twelve long,
    // and the result is thirteen. A text within the limit gets no ellipsis.
    EXPECT_EQ(RichTextTags::Ellipsis("Hello there, friend", 12), "Hello there,\u2026");
    EXPECT_EQ(RichTextTags::Ellipsis("Short", 12), "Short");
    // Characters, not bytes: twelve umlauts are kept whole.
    EXPECT_EQ(RichTextTags::Ellipsis("\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4", 12),
              "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u2026");
}

// Lays a text out with a wrap width in the same units as the size; with std::nullopt lines end
// only at breaks in the text.
TextLayout Lay(const std::string& text, float size, std::optional<float> wrap,
               TextAlignment alignment = TextAlignment::Left) {
    TextLayout::Options options;
    options.size = size;
    options.wrapWidth = wrap;
    options.alignment = alignment;
    return TextLayout::Build(text, options, Platform::TextMetrics::Fixed());
}

std::vector<std::string> PieceTexts(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (auto& piece : layout.pieces)
        texts.push_back(piece.text);
    return texts;
}

TEST(RichText, LinesBreakBetweenWordsAndLineBoxesFollowTheirTallestText) {
    // Fixed metrics: a character is half its size wide, so at size 10 "abc " is 20 wide.
    auto wrapped = Lay("one two three four", 10, 45);
    // "one two" is 7 characters, 35 wide, and fits into 45. "three four" would be 50 wide, so it
    // is split, and the space at the break belongs to neither piece.
    EXPECT_EQ(PieceTexts(wrapped), (std::vector<std::string>{"one two", "three", "four"}));
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_FLOAT_EQ(wrapped.height, 30);
    // The top of the text is at 0 and y grows upwards, so the second line of height 10 has its
    // foot at -20. Five characters of 5 make the width of 25.
    EXPECT_EQ(wrapped.pieces[1].box, Platform::Rect(0, -20, 25, 10));

    // A word wider than the line keeps a line to itself; markup inside a word does not split it.
    auto words = Lay("aa extraordinarily b<color=#F00>c</color>d", 10, 30);
    // The colour change cuts "bcd" into three pieces, but they share the third line: the foot of
    // the last one is at -30, not lower.
    EXPECT_EQ(PieceTexts(words), (std::vector<std::string>{"aa", "extraordinarily", "b", "c", "d"}));
    EXPECT_FLOAT_EQ(words.pieces[4].box.y, -30);

    // A larger stretch makes its line taller; pieces stand on the line's foot.
    auto sized = Lay("small<br><size=200%>big</size> tail", 10, std::nullopt, TextAlignment::Center);
    // The first line is 10 high and the second 20, from its text at 200%.
    EXPECT_FLOAT_EQ(sized.height, 30);
    // "big" takes 3 x 10 and " tail" 5 x 5, which makes 55, the wider of the two lines.
    EXPECT_FLOAT_EQ(sized.width, 55);
    // "small" is 25 wide, so centring it in 55 leaves 15 on the left.
    EXPECT_EQ(sized.pieces[0].box, Platform::Rect(15, -10, 25, 10));
    EXPECT_EQ(sized.pieces[1].box, Platform::Rect(0, -30, 30, 20));
    // The space before "tail" moves it from 30 to 35 but is not part of the piece. Its foot is at
    // -30 like that of "big", though it is half as tall.
    EXPECT_EQ(sized.pieces[2].box, Platform::Rect(35, -30, 20, 10));

    // An empty text is one empty line of the label's size.
    auto empty = Lay("", 10, 100);
    EXPECT_TRUE(empty.pieces.empty());
    EXPECT_FLOAT_EQ(empty.height, 10);
}

TEST(RichText, MonospacedTextTakesOneCellPerCharacter) {
    // A cell of 0.7em at size 10 is 7 wide, where the fixed metrics alone would give 5. The
    // characters become separate pieces so that they can be centred in their cells.
    auto timer = Lay(RichTextTags::Monospace("1:05", 0.7f), 10, std::nullopt);
    ASSERT_EQ(PieceTexts(timer), (std::vector<std::string>{"1", ":", "0", "5"}));
    for (std::size_t i = 0; i < timer.pieces.size(); ++i) {
        EXPECT_TRUE(timer.pieces[i].centeredInBox);
        // 0.7 has no exact float value, so the positions are compared with a tolerance.
        EXPECT_NEAR(timer.pieces[i].box.x, 7.0f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(timer.pieces[i].box.width, 7.0f, 1e-4f);
    }
    EXPECT_NEAR(timer.width, 28, 1e-4f);
}

TEST(RichText, ALinkIsFoundWhereTheLabelDrawsIt) {
    auto canvas = Platform::SceneObject::Create("Canvas");
    // With the canvas at half scale and moved by 100, a point (x, y) of the label lies at (100 + x
    // / 2, y / 2) in the world. FindLink takes world points, and the checks below spell out that
    // sum.
    canvas->SetLocalScale({0.5f, 0.5f, 1});
    canvas->SetLocalPosition({100, 0, 0});
    auto object = Platform::SceneObject::Create("Text", canvas);
    auto rect = object->AddComponent<Platform::UIRect>();
    rect->SetSize({40, 40});
    auto label = object->AddComponent<Platform::TextLabel>();
    label->SetSize(10);
    label->SetAlignment(TextAlignment::Left);
    // Two lines in the 40 x 40 rectangle, centred: the first from 10 down to 0, the second to -10.
    label->SetText("read the " + RichTextTags::Link("rules", "platform://rules"));
    // The label wraps at the width of its rectangle. "read the" is 8 x 5 = 40 wide and just fits,
    // which shows that an exact fit does not wrap.
    const auto& layout = label->Layout();
    ASSERT_EQ(layout.lines, 2);
    EXPECT_EQ(PieceTexts(layout), (std::vector<std::string>{"read the", "rules"}));
    // The link covers x -20 .. 5 and y -10 .. 0 of the object, which the canvas halves and moves.
    EXPECT_EQ(label->FindLink({100 + 0.5f * -18, 0.5f * -5}), "platform://rules");
    // Just inside the link's right and upper edges, at x 4 of 5 and y -1 of 0.
    EXPECT_EQ(label->FindLink({100 + 0.5f * 4, 0.5f * -1}), "platform://rules");
    // Right of the link on its own line: "rules" is 25 wide and ends at x 5.
    EXPECT_FALSE(label->FindLink({100 + 0.5f * 7, 0.5f * -5}));
    // In the first line, over the plain words "read the".
    EXPECT_FALSE(label->FindLink({100 + 0.5f * -18, 0.5f * 5}));
    // A new text lays out anew.
    label->SetText("no links");
    // The same point hit the link before, so a kept old layout would show here.
    EXPECT_FALSE(label->FindLink({100 + 0.5f * -18, 0.5f * -5}));
    // Without the markup the tags are text.
    label->SetRichText(false);
    label->SetText("<br>");
    EXPECT_EQ(PieceTexts(label->Layout()), std::vector<std::string>{"<br>"});
    canvas->Destroy();
}

// Gives a test two languages in a folder of its own. German lacks the Store keys on purpose, so
// that a lookup there tells whether English would fill the gap, and "Store/broken" has a brace
// that is not closed.
class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("Languages.ks", " {\n\t\"languages\":{\n\t\t\"English\":\"English\",\n\t\t\"German\":\"Deutsch\"\n\t}\n}");
        Write("English.ks", " {\n\t\"texts\":{\n\t\t\"Popups/NoLife/title\":\"No lives\",\n"
                            "\t\t\"Store/savings\":\"Save {0}%\",\n\t\t\"Store/broken\":\"Save {0\"\n\t}\n}");
        Write("German.ks", " {\n\t\"texts\":{\n\t\t\"Popups/NoLife/title\":\"Keine Leben\"\n\t}\n}");
        // The root is set before the reset, so that the table's next read goes to this folder. The
        // reset itself reads nothing: a test may still overwrite the documents before its first
        // lookup, as the test of damaged documents does.
        Platform::CatalogText::SetRoot(folder.Path());
        Platform::TextTable::Reset();
    }
    void TearDown() override {
        // The reset drops the texts read from the temporary folder, which would otherwise stay for
        // later tests.
        Platform::CatalogText::ResetRoot();
        Platform::TextTable::Reset();
    }
    void Write(const std::string& name, const std::string& text) {
        // Does nothing when the folder exists, so Write can be called again to replace a document.
        std::filesystem::create_directories(folder / "Localization");
        // The stream is a temporary, so the file is complete and closed when the statement ends.
        // Binary mode keeps the line ends and the byte count as given.
        std::ofstream(folder.Path() / "Localization" / name, std::ios::binary) << text;
    }

    PindlewoodTests::TempFolder folder;
};

TEST_F(TextTableTest, TextsComeFromTheCurrentLanguageAndAMissingKeyShowsItself) {
    using Platform::TextTable;
    // An assertion rather than an expectation, as the next line reads the second entry.
    ASSERT_EQ(TextTable::Languages().size(), 2u);
    EXPECT_EQ(TextTable::Languages()[1].nativeName, "Deutsch");
    EXPECT_EQ(TextTable::CurrentLanguage(), "English");
    EXPECT_EQ(TextTable::Get("Popups/NoLife/title"), "No lives");
    EXPECT_EQ(TextTable::Get("Popups/NoLife/message"), "Popups/NoLife/message");
    EXPECT_EQ(TextTable::TryFormat("Store/savings", 12), "Save 12%");
    // A damaged pattern gives no text at all instead of a half-filled one.
    EXPECT_EQ(TextTable::TryFormat("Store/broken", 12), std::nullopt);

    int changes = 0;
    auto token = TextTable::OnLanguageChanged().Add([&] { ++changes; });
    EXPECT_TRUE(TextTable::Learn("German"));
    EXPECT_EQ(TextTable::CurrentLanguageIndex(), 1u);
    EXPECT_EQ(TextTable::Get("Popups/NoLife/title"), "Keine Leben");
    // German has no such key, so the key itself shows: a gap is not filled from English.
    EXPECT_EQ(Platform::LocalizedString::Localized("Store/savings").GetText(), "Store/savings");
    {
        PindlewoodTests::LogCapture log;
        EXPECT_FALSE(TextTable::Learn("Klingon"));
        EXPECT_TRUE(log.Mentions("not a supported language"));
    }
    EXPECT_EQ(TextTable::CurrentLanguage(), "German");
    // The refused language raised no change, so the count stays at the one from German.
    EXPECT_EQ(changes, 1);
    // The listener holds a reference to the local counter and must be gone before the test
    // returns.
    TextTable::OnLanguageChanged().Remove(token);
}

TEST_F(TextTableTest, DamagedOrMissingDocumentsAreReportedAndTheKeysShow) {
    using Platform::TextTable;
    Write("Languages.ks", " {\n\t\"nothing\":\"here\"\n}");
    // Two entries are unusable, "Nested" because it is an object and the next because its key is
    // empty. The document also breaks off inside its last text, after the texts have been read.
    Write("English.ks", " {\n\t\"texts\":{\n\t\t\"Good/key\":\"kept\",\n\t\t\"Nested\":{\n\t\t\t\"x\":\"y\"\n\t\t},\n"
                        "\t\t:\"no key\"\n\t},\n\t\"after\":\"cut off");
    // Set up before the first lookup, since that is when the documents are read and their faults
    // are logged.
    PindlewoodTests::LogCapture log;
    // The default language stands in for a list without languages; what read cleanly is kept.
    EXPECT_EQ(TextTable::CurrentLanguage(), "English");
    EXPECT_TRUE(log.Mentions("has no \"languages\" entry"));
    EXPECT_EQ(TextTable::Get("Good/key"), "kept");
    EXPECT_EQ(TextTable::Get("Nested"), "Nested");
    EXPECT_TRUE(log.Mentions("has 2 entries that are not a keyed text"));

    std::filesystem::remove(folder / "Localization" / "English.ks");
    // Without the reset the texts already read would still answer, and the missing file would go
    // unnoticed.
    TextTable::Reset();
    EXPECT_EQ(TextTable::Get("Good/key"), "Good/key");
    EXPECT_TRUE(log.Mentions("Localization/English.ks is missing"));

    // One byte more than the limit, the smallest document that is refused for its size.
    Write("English.ks", std::string(TextTable::MaxDocumentBytes + 1, ' '));
    TextTable::Reset();
    EXPECT_EQ(TextTable::Get("Good/key"), "Good/key");
    EXPECT_TRUE(log.Mentions("more than the"));
}

TEST(LocalizedString, StoresItsFormAndShowsPlainOrLocalizedText) {
    auto localized = Platform::LocalizedString::Localized("Field/shuffle");
    // The unused text is written out as well, as an empty value, so the stored form names every
    // field shown here.
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(localized),
              " {\n\t\"type\":\"Platform.LocalizedString\",\n\t\"localized\":\"1\",\n"
              "\t\"localizationKey\":\"Field/shuffle\",\n\t\"text\":\"\"\n}");
    // The keys let a caller collect what needs translating; a plain text reports none.
    EXPECT_EQ(localized.GetLocalizationKeys(), std::vector<std::string>{"Field/shuffle"});
    auto plain = Platform::LocalizedString::Plain("Shuffled!");
    EXPECT_EQ(plain.GetText(), "Shuffled!");
    EXPECT_TRUE(plain.GetLocalizationKeys().empty());
    EXPECT_TRUE(Platform::LocalizedString().IsEmpty());
}

} // namespace
