#pragma once

#include "board/LevelContent.h"
#include "platform/ILocalized.h"

#include <string>
#include <vector>

// Small content kinds for the board's tests, registered in a test module of their own.
namespace BoardTests {

void RegisterBoardTestTypes();

class TestLevelContent : public KMatchThree::Core::LevelContent {
public:
    int addedToSpace = 0;
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    void OnAddToSpace(Platform::PlaySpace& space) override {
        ++addedToSpace;
        LevelContent::OnAddToSpace(space);
    }
};

// A content that shows a text of the text table.
class TestLocalizedContent final : public TestLevelContent, public Platform::ILocalized {
public:
    std::vector<std::string> GetLocalizationKeys() const override { return {"Tests/" + GetID().value_or("")}; }
};

class TestFieldExtension : public KMatchThree::Core::LevelExtension {};
class TestScriptExtension : public KMatchThree::Core::LevelScriptExtension {};

} // namespace BoardTests
