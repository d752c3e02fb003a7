/*
 * Supplies the bodies of the test kinds and enters them in the application's type catalogue. The
 * two extensions add variable types to those of their bases, and the launch node logs what it saw
 * at launch into one shared list. RegisterBoardDesignTestTypes has to run before text naming these
 * kinds is read.
 */
#include "tests/board/BoardDesignTestTypes.h"

#include "board/ContentIDVariable.h"
#include "board/ContentInfoVariable.h"
#include "board/LevelScriptBase.h"
#include "level/BoosterSetVariable.h"
#include "level/CollectionSizeVariable.h"
#include "platform/NodeGraph.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/TypeCatalog.h"

namespace BoardDesignTests {

using namespace KMatchThree::Core;
using Kovrel::Utilities::TypeOf;

// The inherited types are yielded first, as a routine of their own, followed by the two added here
// as pointers to their type records.
Kovrel::Routine TestLimiter::GetVariblesTypes() const {
    co_yield LevelExtension::GetVariblesTypes();
    co_yield &TypeOf<CountVariable>();
    co_yield &TypeOf<ContentIDVariable>();
}

Kovrel::Routine TestGoal::GetVariblesTypes() const {
    co_yield LevelScriptExtension::GetVariblesTypes();
    co_yield &TypeOf<CollectionSizeVariable>();
    co_yield &TypeOf<BoosterSetVariable>();
}

TestLaunchNode::TestLaunchNode() {
    AddPort(0, "Output", Platform::PortDirection::Output, Platform::SideFlags::Bottom);
}

// One list serves all nodes and lives until the process ends. Nothing here empties it, so a test
// that compares the whole list must clear it first.
std::vector<std::string>& TestLaunchNode::launches() {
    static std::vector<std::string> seen;
    return seen;
}

void TestLaunchNode::OnLauch() {
    bool all = true;
    // Nodes of other kinds are passed over. A single script node with no context settles the
    // result: node 3 then records "3:missing", otherwise "3:all".
    for (auto& node : Graph()->Nodes())
        if (auto scriptNode = std::dynamic_pointer_cast<LevelScriptNode>(node))
            all = all && scriptNode->context() != nullptr;
    launches().push_back(std::to_string(ID()) + ":" + (all ? "all" : "missing"));
}

// Gives exactly one key, even when text is empty.
std::vector<std::string> TestLaunchNode::GetLocalizationKeys(const LevelScriptBase& level) const {
    return {level.GetFullLocalizationKey(text)};
}

void TestLaunchNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("text", text);
}

void TestLaunchNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("text", text);
}

void RegisterBoardDesignTestTypes() {
    static bool registered = false;
    // Fixtures call this before each test, but the catalogue is shared by the process, so only the
    // first call adds the module.
    if (registered)
        return;
    registered = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module =
        catalog.AddModule("Pindlewood.Tests.BoardDesign", {"Pindlewood", "Kovrel.Framework", "kovrel.core"});
    catalog.Register<TestChip, Chip, IColored>(module, "BoardDesignTests.TestChip");
    catalog.Register<TestColorBlock, Block, IColored, ILayered>(module, "BoardDesignTests.TestColorBlock");
    catalog.Register<TestBox, Block, ILayered>(module, "BoardDesignTests.TestBox");
    catalog.Register<TestJelly, SlotModifier, ILayered>(module, "BoardDesignTests.TestJelly");
    catalog.Register<TestGenerator, ChipGenerator>(module, "BoardDesignTests.TestGenerator");
    catalog.Register<TestLimiter, LevelExtension>(module, "BoardDesignTests.TestLimiter");
    catalog.Register<TestGoal, LevelScriptExtension>(module, "BoardDesignTests.TestGoal");
    catalog.Register<TestLaunchNode, LevelScriptNode, ILocalizedLevelScriptNode>(
        module, "BoardDesignTests.TestLaunchNode");
}

} // namespace BoardDesignTests
