/*
 * Checks that a property file keeps the texts it can read, logs damage together with the
 * document's name, and is read from the catalogue once. The first test feeds texts straight to
 * FromText; the second puts a document into a temporary catalogue and reads it through the static
 * accessors, whose cached documents and root folder it has to reset afterwards.
 */
#include "platform/CatalogText.h"
#include "platform/PropertyFile.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using Platform::PropertyFile;

TEST(PropertyFile, GoodTextsAreKeptAndDamageIsLoggedWithTheDocument) {
    struct Case {
        std::string name;
        std::string text;
        std::map<std::string, std::string> values;
        // Part of the expected message; when empty, nothing at all may be logged.
        std::string logged;
    };
    // Where the text breaks off decides what is kept: after the closed "properties" block its
    // texts survive, but inside it even the complete entry "a" is lost. The large case fills one
    // value with MaxDocumentBytes characters, so the markup around it takes the document over the
    // limit.
    const Case cases[] = {
        {"whole", " {\n\t\"properties\":{\n\t\t\"supportEmail\":\"a@b.example\",\n\t\t\"empty\":\"\"\n\t}\n}",
         {{"supportEmail", "a@b.example"}, {"empty", ""}}, ""},
        {"no properties entry", " {\n\t\"texts\":{\n\t\t\"a\":\"1\"\n\t}\n}", {}, "has no \"properties\" entry"},
        {"a nested entry", " {\n\t\"properties\":{\n\t\t\"a\":\"1\",\n\t\t\"b\":{\n\t\t\t\"c\":\"2\"\n\t\t}\n\t}\n}",
         {{"a", "1"}}, "1 entries that are not a named text"},
        {"cut off after the texts", " {\n\t\"properties\":{\n\t\t\"a\":\"1\"\n\t},\n\t\"after\":\"cut", {{"a", "1"}},
         "is cut off"},
        {"cut off inside the texts", " {\n\t\"properties\":{\n\t\t\"a\":\"1\",\n\t\t\"b\":\"tw", {}, "is cut off"},
        {"not a document", "supportEmail=a@b.example", {}, "holds no document"},
        {"too large", " {\n\t\"properties\":{\n\t\t\"a\":\"" + std::string(PropertyFile::MaxDocumentBytes, 'x') + "\"\n\t}\n}",
         {}, "more than the"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PindlewoodTests::LogCapture log;
        auto file = PropertyFile::FromText(test.text, "Data/Fixture.ks");
        EXPECT_EQ(file.Values(), test.values);
        EXPECT_EQ(file.Get("missing"), "");
        if (test.logged.empty()) {
            EXPECT_EQ(log.Texts(), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(log.Mentions(test.logged)) << ::testing::PrintToString(log.Texts());
            EXPECT_TRUE(log.Mentions("Data/Fixture.ks"));
        }
    }
}

TEST(PropertyFile, ADocumentIsReadFromTheCatalogueOnceAndAMissingOneReadsEmpty) {
    PindlewoodTests::TempFolder catalogue;
    std::filesystem::create_directories(catalogue / "Data");
    // The unnamed stream is closed at the end of this statement, so the document is complete on
    // disk before it is read.
    std::ofstream(catalogue / "Data" / "ProjectSettings.ks") << " {\n\t\"properties\":{\n\t\t\"supportEmail\":\"x@y.example\"\n\t}\n}";
    Platform::CatalogText::SetRoot(catalogue.Path());
    // Drops documents that earlier tests may have left in the cache, so that the next access reads
    // from the new root.
    PropertyFile::Reset();
    PindlewoodTests::LogCapture log;
    EXPECT_EQ(PropertyFile::SupportEmail(), "x@y.example");
    // With the file gone, a second correct answer can come only from the cache.
    std::filesystem::remove(catalogue / "Data" / "ProjectSettings.ks");
    EXPECT_EQ(PropertyFile::SupportEmail(), "x@y.example") << "read once";
    EXPECT_EQ(PropertyFile::Named("Nowhere").Get("a"), "");
    EXPECT_TRUE(log.Mentions("Data/Nowhere.ks is missing"));
    // Without this, later tests would still see the document from the temporary folder.
    PropertyFile::Reset();
    Platform::CatalogText::ResetRoot();
}

} // namespace
