/*
 * The tests write broken files into a scratch catalogue, or build broken texts in memory, then
 * read them through the platform's loaders. They check both what was kept and the exact messages
 * logged, with LogCapture collecting the messages from the point where it is declared.
 * ScratchCatalogue redirects the shared catalogue root for one test and puts it back afterwards,
 * so a test that makes the platform load something global must undo that itself. The later tests
 * need no files and pass their text straight to the reader or the asset catalogue.
 */
#include "platform/AssetCatalog.h"
#include "platform/CatalogDocument.h"
#include "platform/CatalogText.h"
#include "platform/Clip.h"
#include "platform/NodeGraph.h"
#include "platform/PrototypeStorage.h"
#include "platform/TextTable.h"
#include "platform/TintScheme.h"
#include "serialization/Reader.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/PlatformTestTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// Damaged and hostile catalogue files: each is refused or read with a clear message naming the
// file, and never crashes, escapes the catalogue or takes unbounded time.
namespace {

using namespace Platform;
using PindlewoodTests::LogCapture;
using Kovrel::Serialization::Serializator;
namespace fs = std::filesystem;

// A catalogue of its own in a fresh temporary folder, with an outside folder beside it.
class ScratchCatalogue : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests of this fixture do not share files. It is
    // cleared first because a run that was stopped midway never reached TearDown, and its
    // leftovers would change what the catalogue lists.
    void SetUp() override {
        PindlewoodTests::RegisterPlatformTestTypes();
        base = fs::temp_directory_path() /
               ("pindlewood-catalogue-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(base);
        fs::create_directories(base / "catalogue" / "Data");
        fs::create_directories(base / "outside");
        CatalogText::SetRoot(base / "catalogue");
    }
    // The root is shared by the whole process, so it is put back before the folder it points to
    // disappears.
    void TearDown() override {
        CatalogText::ResetRoot();
        fs::remove_all(base);
    }
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before the next line of a test reads it.
    void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path Data() const { return base / "catalogue" / "Data"; }

    fs::path base;
};

// Covers three kinds of link: a file link to the outside, a folder link through which an ordinary
// looking path leads outside, and a link between two files within Data.
TEST_F(ScratchCatalogue, SymbolicLinksOutOfTheCatalogueAreRefused) {
    Write(base / "outside" / "Secret.ks", " {}");
    Write(Data() / "Real.ks", " {}");
    fs::create_symlink(base / "outside" / "Secret.ks", Data() / "Escape.ks");
    fs::create_directory_symlink(base / "outside", Data() / "Out");
    fs::create_symlink(Data() / "Real.ks", Data() / "Alias.ks");

    LogCapture log;
    EXPECT_FALSE(CatalogText::Read("Data", "Escape.ks"));
    EXPECT_FALSE(CatalogText::Read("Data", "Out/Secret.ks"));
    EXPECT_FALSE(CatalogText::Exists("Data", "Escape.ks"));
    // One message for each refused call, and Exists counts as one of them: it reports the link
    // instead of just answering no.
    EXPECT_EQ(log.Count(), 3u);
    EXPECT_TRUE(log.Mentions("leads outside the catalogue"));
    // A link that stays inside is followed.
    EXPECT_EQ(CatalogText::Read("Data", "Alias.ks"), " {}");
    log.Clear();
    // The listing leaves out the link that escapes, keeps the one that stays inside, and comes in
    // name order. The log was cleared above, so the single message belongs to the listing alone.
    EXPECT_EQ(CatalogText::List("Data"), (std::vector<std::string>{"Alias.ks", "Real.ks"}));
    EXPECT_EQ(log.Count(), 1u);
}

TEST_F(ScratchCatalogue, NamesWithControlCharactersAreRefused) {
    // The file has the part of the name before the null character. If the name were cut there on
    // its way to the system, the read would find this file and succeed.
    Write(Data() / "level_a", " {}");
    LogCapture log;
    // The length is given because a plain literal would end at the null: 7 characters of
    // "level_a", the null and 3 of ".ks" make 11.
    EXPECT_FALSE(CatalogText::Read("Data", std::string("level_a\0.ks", 11)));
    EXPECT_FALSE(CatalogText::Read("Data", "level_\n.ks"));
    // The messages write the control characters as \x00 and \x0A, so a bad name cannot break a log
    // line.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "The catalogue refuses the file name \"Data/level_a\\x00.ks\": it holds a control character",
                               "The catalogue refuses the file name \"Data/level_\\x0A.ks\": it holds a control character"}));
}

TEST_F(ScratchCatalogue, FilesAboveTheSizeLimitAreRefusedUnread) {
    // A sparse file: nothing of it is ever written or read.
    Write(Data() / "Huge.ks", "");
    // One byte above the limit, the smallest size that must be refused.
    fs::resize_file(Data() / "Huge.ks", CatalogText::MaxFileSize + 1);
    Write(Data() / "Limit.ks", " {}");
    LogCapture log;
    EXPECT_FALSE(CatalogText::Read("Data", "Huge.ks"));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Mentions("more than the 64 MB a catalogue file may hold"));
    EXPECT_TRUE(log.Mentions("Huge.ks"));
    EXPECT_TRUE(CatalogText::Read("Data", "Limit.ks"));
}

// Under the size limit, but more entries than a document may hold (see the reader's own test).
TEST_F(ScratchCatalogue, FilesOfTooManyEntriesAreRefusedByName) {
    // The first brace opens the document and each of the others opens one more entry inside the
    // one before, so the entry count passes the limit by one. Nothing is ever closed, yet the
    // expected message speaks of the count and not of a cut document.
    const std::string many = " {" + std::string(Kovrel::Serialization::Reader::MaxEntries + 1, '{');
    Write(Data() / "Many.ks", many);
    // Dropping the first two characters removes the " {" of the other text, since this document
    // has already opened its own block before the type.
    Write(Data() / "Graph.ks", " {\"type\":\"Platform.NodeGraph\"," + many.substr(2));
    Write(Data() / "Few.ks", " {{\"type\":\"PindlewoodTests.TestItem\",\"ID\":\"Kept\"}}");
    LogCapture log;
    PrototypeStorage<PindlewoodTests::TestItem> storage("Many");
    EXPECT_TRUE(storage.GetItems().empty());
    NodeGraph graph;
    EXPECT_FALSE(CatalogDocument::FillFromFile(graph, "Data", "Graph.ks"));
    // The same limit is reported with a different ending by each caller: a storage is left without
    // items, a single object is not read.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Data/Many.ks holds more than the 2000000 entries a document may hold; it has no items",
                               "Data/Graph.ks holds more than the 2000000 entries a document may hold; it is not read"}));
    // An ordinary file still loads after the two refusals, so they leave nothing behind that
    // disturbs the next read.
    PrototypeStorage<PindlewoodTests::TestItem> few("Few");
    ASSERT_EQ(few.GetItems().size(), 1u);
    EXPECT_EQ(few.GetItem()->id, "Kept");
}

TEST_F(ScratchCatalogue, CutOrBlocklessDocumentsAreReportedByName) {
    // The first item is closed before the cut and the second stops right after its "type" key. So
    // one item survives, and the half item must not appear as an empty one.
    Write(Data() / "Cut.ks", " {\n\t{\"type\":\"PindlewoodTests.TestItem\",\"ID\":\"Kept\"},\n\t{\"type\":");
    Write(Data() / "Words.ks", "no document here");
    LogCapture log;
    PrototypeStorage<PindlewoodTests::TestItem> cut("Cut");
    ASSERT_EQ(cut.GetItems().size(), 1u);
    EXPECT_EQ(cut.GetItem()->id, "Kept");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Data/Cut.ks is cut off: its document never closes; the items "
                                                    "finished before the cut are kept"});
    log.Clear();
    PrototypeStorage<PindlewoodTests::TestItem> words("Words");
    EXPECT_TRUE(words.GetItems().empty());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Data/Words.ks holds no document (no '{'); it has no items"});
}

TEST_F(ScratchCatalogue, ADocumentOfAnotherClassOrMissingIsNotRead) {
    // The nodes inside are well formed, so only the class check keeps them out; the empty node
    // list below proves that they were not read before the refusal.
    Write(Data() / "Graph.ks", " {\"type\":\"Platform.Clip\",\"nodes\":{{\"type\":\"PindlewoodTests.TestNode\",\"ID\":\"1\"}}}");
    Write(Data() / "Cut.ks", " {\"type\":\"Platform.NodeGraph\",\"nodes\":{");
    LogCapture log;
    NodeGraph graph;
    EXPECT_FALSE(CatalogDocument::FillFromFile(graph, "Data", "Graph.ks"));
    // A storage keeps the items finished before a cut, but a single object is refused whole, as
    // half a graph would pass for a complete one.
    EXPECT_FALSE(CatalogDocument::FillFromFile(graph, "Data", "Cut.ks"));
    EXPECT_FALSE(CatalogDocument::FillFromFile(graph, "Data", "Missing.ks"));
    EXPECT_TRUE(graph.Nodes().empty());
    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Texts()[0], "Data/Graph.ks holds a Platform.Clip, not a Platform.NodeGraph; it is not read");
    EXPECT_EQ(log.Texts()[1], "Data/Cut.ks is cut off: its document never closes; it is not read");
    EXPECT_TRUE(log.Mentions("Data/Missing.ks is missing from"));
    // A class name that cannot even be read is refused the same way.
    log.Clear();
    // The text is passed directly here, and the last argument is the name that the message shows.
    EXPECT_FALSE(CatalogDocument::Fill(graph, " {\"type\":\"A<B\"}", "Data/Odd.ks"));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Mentions("Data/Odd.ks holds a class whose name cannot be read"));
}

// The UI colour scheme and the texts once read a cut document without a word.
TEST_F(ScratchCatalogue, ACutColourSchemeOrTextDocumentIsReportedOnce) {
    fs::create_directories(base / "catalogue" / "Localization");
    auto texts = base / "catalogue" / "Localization";
    // Both the "colors" block and the document stay open. The one colour is complete, yet it must
    // not be found, because the cut scheme is not read.
    Write(Data() / "TintScheme.ks", " {\"type\":\"Platform.TintScheme\",\"colors\":{\"Main.Field\":\"1.2.3.255\"");
    Write(texts / "Languages.ks", " {\"languages\":{\"English\":\"English\"}}");
    Write(texts / "English.ks", " {\"texts\":{\"a\":\"A\",\"b\":\"B");
    LogCapture log;
    // The scheme is held globally, so it has to be loaded again to take its colours from the
    // scratch folder.
    TintScheme::ReloadMain();
    EXPECT_FALSE(TintScheme::Main()->Find("Main.Field"));
    TextTable::Reset();
    // The block of texts never closed, so none of it counts.
    EXPECT_FALSE(TextTable::Has("a"));
    EXPECT_EQ(TextTable::CurrentLanguage(), "English");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Data/TintScheme.ks is cut off: its document never closes; it is not read",
                               "Texts: Localization/English.ks is cut off: its document never closes; the entries "
                               "finished before the cut are kept"}));
    log.Clear();
    Write(texts / "English.ks", "no document");
    TextTable::Learn("English");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Texts: Localization/English.ks holds no document (no '{'); it is not read"});
    TextTable::Reset();
    // The root goes back before the reload, not only in TearDown. Otherwise the reload would read
    // the cut scheme again, and later tests would inherit it.
    CatalogText::ResetRoot();
    TintScheme::ReloadMain();
}

TEST_F(ScratchCatalogue, AnEmptyBodiesFolderIsReported) {
    LogCapture log;
    AssetCatalog catalog;
    // SetUp creates only Data, so there is no Bodies folder at all here, and loading it gives a
    // message rather than an exception.
    catalog.LoadFolder("Bodies");
    EXPECT_EQ(catalog.Count(), 0u);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Mentions("holds no documents in Bodies/"));
}

// Ten thousand children, each inside the one before: the body fails with one clear message.
TEST(DamagedBodies, DeeplyNestedChildrenFailTheBody) {
    // The text is a list of two items: the deep body, then a plain sound that shows whether
    // reading goes on after the failure.
    std::string text = " {{\"type\":\"Platform.BodyTemplate\",\"name\":\"Deep\",\"root\":";
    const int depth = 10'000;
    for (int i = 0; i < depth; ++i)
        text += "{\"type\":\"Platform.SceneObject\",\"name\":\"n\",\"children\":{";
    // Each level opened two braces, the object and its "children", so each needs two to close. The
    // single brace that follows closes the body itself, which keeps the sound a separate item.
    for (int i = 0; i < depth; ++i)
        text += "}}";
    text += "},{\"type\":\"Platform.Sound\",\"name\":\"After\",\"duration\":\"1\"}}";
    LogCapture log;
    AssetCatalog catalog;
    catalog.LoadText(text, "Bodies/Deep.ks");
    EXPECT_FALSE(catalog.HasBody("Deep"));
    EXPECT_TRUE(catalog.FindSound("After"));
    // A failure at depth 100 gives one message from the reader and one from the catalogue, not one
    // per level. Items are numbered from 1.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Bodies/Deep.ks: Stored objects nest more than 100 deep; the object is not read",
                               "Asset catalogue: Bodies/Deep.ks, item 1 cannot be read; skipped"}));
}

// An empty key reached the sort of a track's keys as a null object; an ease beyond the curves was
// undefined behaviour.
TEST(DamagedBodies, EmptyKeysAreDroppedAndUnknownEasesReadAsLinear) {
    LogCapture log;
    // Items 1 and 3 are empty, item 2 has time 1 with the unknown ease 99, and item 4 has time 0
    // with ease 2. After dropping and sorting by time, item 4 comes first and item 2 second.
    auto track = Serializator::FromTextData<ClipTrack>(
        R"( {"type":"Platform.ClipTrack","keys":{{},{"type":"Platform.ClipKey","time":"1","ease":"99"},{},)"
        R"({"type":"Platform.ClipKey","time":"0","ease":"2"}}})");
    ASSERT_TRUE(track);
    ASSERT_EQ(track->keys.size(), 2u);
    EXPECT_EQ(track->keys[0]->time, 0);
    EXPECT_EQ(track->keys[0]->ease, EaseCurve::OutCubic);
    EXPECT_EQ(track->keys[1]->ease, EaseCurve::Linear);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "The list \"keys\" holds an empty item (item 1); it is dropped",
                               "The value 99 of \"ease\" is outside its enumeration's range 0 to 6; it reads as the default",
                               "The list \"keys\" holds an empty item (item 3); it is dropped"}));
}

// Fifty thousand links between fifty thousand nodes read in linear time, with the same rules as
// one by one: duplicates and links of a port to itself are dropped.
TEST(DamagedGraphs, ManyLinksReadLikeFewAndDuplicatesStayOut) {
    // This test has no fixture to register the types, and TestNode has to be known before the text
    // is read.
    PindlewoodTests::RegisterPlatformTestTypes();
    const int count = 50'000;
    std::string text = " {\"type\":\"Platform.NodeGraph\",\"nodes\":{";
    // The comma after the last node stays in the text. It must not count as one more item, which
    // the node count and the empty log confirm.
    for (int i = 0; i < count; ++i)
        text += "{\"type\":\"PindlewoodTests.TestNode\",\"ID\":\"" + std::to_string(i) + "\"},";
    text += "},\"connections\":{";
    // Port 1 of each node leads to port 0 of the next, a chain of 49,999 links for 50,000 nodes.
    for (int i = 0; i + 1 < count; ++i)
        text += "\"(" + std::to_string(i) + ", 1)-(" + std::to_string(i + 1) + ", 0)\",";
    // The first extra link is the chain's first one, (0, 1)-(1, 0), with its ends swapped, so a
    // duplicate has to be recognised in either direction. The second joins a port to itself.
    text += "\"(1, 0)-(0, 1)\",\"(5, 1)-(5, 1)\"}}";
    LogCapture log;
    auto graph = Serializator::FromTextData<NodeGraph>(text);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->Nodes().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(graph->Connections().size(), static_cast<std::size_t>(count - 1));
    // Port 0 of node 1 has node 0 as its only partner; a kept duplicate would show up here as a
    // second one.
    EXPECT_EQ(graph->LinkedPorts(*graph->FindNode(1)->GetPort(0)).size(), 1u);
    // Both extra links are dropped silently, unlike the empty items of a list.
    EXPECT_EQ(log.Count(), 0u);
}

} // namespace
