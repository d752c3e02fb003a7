#pragma once

#include "board/Chip.h"
#include "board/ChipGenerator.h"
#include "board/ILocalizedLevelScriptNode.h"
#include "board/LevelContent.h"
#include "board/LevelScriptNode.h"
#include "board/SlotContent.h"

#include <memory>
#include <string>
#include <vector>

// Content kinds and a script node for the tests of the stored level design, in a test module of
// their own. The fixture catalogue tests/fixtures/board holds prototypes of these kinds.
namespace BoardDesignTests {

void RegisterBoardDesignTestTypes();

// A coloured chip: unique in its slot.
class TestChip final : public KMatchThree::Core::Chip, public KMatchThree::Core::IColored {
public:
    bool IsUniqueContent() const override { return true; }
    KMatchThree::Core::ItemColorInfo colorInfo() const override { return Chip::colorInfo(); }
    void SetColorInfo(const KMatchThree::Core::ItemColorInfo& value) override { Chip::SetColorInfo(value); }
};

// A coloured, layered block.
class TestColorBlock final : public KMatchThree::Core::LayeredContent<KMatchThree::Core::Block>,
                             public KMatchThree::Core::IColored {
public:
    bool IsUniqueContent() const override { return true; }
    KMatchThree::Core::ItemColorInfo colorInfo() const override { return Block::colorInfo(); }
    void SetColorInfo(const KMatchThree::Core::ItemColorInfo& value) override { Block::SetColorInfo(value); }
};

// A layered block without a colour.
class TestBox final : public KMatchThree::Core::LayeredContent<KMatchThree::Core::Block> {
public:
    bool IsUniqueContent() const override { return true; }
};

// A layered modifier that shares its slot with others of its kind.
class TestJelly final : public KMatchThree::Core::LayeredContent<KMatchThree::Core::SlotModifier> {
public:
    bool IsUniqueContent() const override { return false; }
};

class TestGenerator final : public KMatchThree::Core::ChipGenerator {
public:
    bool IsUniqueContent() const override { return true; }
    std::shared_ptr<KMatchThree::Core::ContentInfo> GetNextChipInfo() override { return nullptr; }
};

// A field extension with a count and a content ID, as the chip limiter has.
class TestLimiter final : public KMatchThree::Core::LevelExtension {
public:
    Kovrel::Routine GetVariblesTypes() const override;
};

// A script extension with a collection size and a booster set.
class TestGoal final : public KMatchThree::Core::LevelScriptExtension {
public:
    Kovrel::Routine GetVariblesTypes() const override;
};

// A start node with one output port (0). Its launch hook notes, for every level-script node of
// its graph, whether that node had its context already.
class TestLaunchNode final : public KMatchThree::Core::LevelScriptNode,
                             public KMatchThree::Core::ILocalizedLevelScriptNode {
public:
    TestLaunchNode();

    std::string text;
    // What the launch hooks saw, in call order: "{node ID}:{every node had a context}".
    static std::vector<std::string>& launches();

    void OnLauch() override;
    std::vector<std::string>
    GetLocalizationKeys(const KMatchThree::Core::LevelScriptBase& level) const override;

    // The node's "ID", then "text".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace BoardDesignTests
