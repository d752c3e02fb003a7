/*
 * Each test built on this fixture runs against content loaded from the fixture folder. SetUp
 * registers the test types, moves the catalogue root and reloads the global storage, and TearDown
 * undoes the last two steps. The static helpers wrap file reading, serialization and prototype
 * lookup for the test bodies.
 */
#pragma once

#include "board/LevelContent.h"
#include "platform/CatalogText.h"
#include "serialization/Serializator.h"
#include "tests/board/BoardDesignTestTypes.h"

#include <gtest/gtest.h>

#include <string>

// Points the data catalogue at the board's fixture catalogue (tests/fixtures/board) and loads
// its content storage; puts the shipped catalogue back afterwards.
namespace BoardDesignTests {

class BoardCatalogueTest : public ::testing::Test {
protected:
    static std::string Root() { return std::string(PINDLEWOOD_TEST_FIXTURES) + "/board"; }

    void SetUp() override {
        RegisterBoardDesignTestTypes();
        Platform::CatalogText::SetRoot(Root());
        // The reload has to follow both lines above: it fills the storage from the current root,
        // and the prototypes there are of the kinds just registered.
        KMatchThree::Core::LevelContent::storage().Reload();
    }
    void TearDown() override {
        Platform::CatalogText::ResetRoot();
        KMatchThree::Core::LevelContent::storage().Reload();
    }

    // An unreadable file gives the same empty string as an empty one.
    static std::string FixtureText(const std::string& folder, const std::string& file) {
        return Platform::CatalogText::Read(folder, file).value_or("");
    }
    template <class T> static std::shared_ptr<T> Read(const std::string& text) {
        return Kovrel::Serialization::Serializator::FromTextData<T>(text);
    }
    template <class T> static std::string Write(const T& value) {
        return Kovrel::Serialization::Serializator::ToTextData(value);
    }
    template <class T> static std::shared_ptr<T> Prototype(const std::string& id) {
        return KMatchThree::Core::LevelContent::GetItem<T>(id);
    }
};

} // namespace BoardDesignTests
