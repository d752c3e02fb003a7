/*
 * Registers the board's small test contents in a module of their own, once per process, and gives
 * them a common content base type.
 */
#include "tests/board/BoardTestTypes.h"

#include "utility/TypeCatalog.h"

namespace BoardTests {

using Kovrel::Utilities::TypeCatalog;

// TestLocalizedContent does not override this, so it reports TestLevelContent as its base type
// too.
const Kovrel::Utilities::TypeInfo& TestLevelContent::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<TestLevelContent>();
}

void RegisterBoardTestTypes() {
    static bool registered = false;
    // Later calls return here, so any number of fixtures may ask for the registration.
    if (registered)
        return;
    registered = true;
    auto& catalog = TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Board", {"Pindlewood", "kovrel.core"});
    catalog.Register<TestLevelContent, KMatchThree::Core::LevelContent>(module, "BoardTests.TestLevelContent");
    catalog.Register<TestLocalizedContent, TestLevelContent>(module, "BoardTests.TestLocalizedContent");
    catalog.Register<TestFieldExtension, KMatchThree::Core::LevelExtension>(module, "BoardTests.TestFieldExtension");
    catalog.Register<TestScriptExtension, KMatchThree::Core::LevelScriptExtension>(module, "BoardTests.TestScriptExtension");
}

} // namespace BoardTests
