/*
 * Gives the test node its push and pull behaviour and enters the test classes in the application's
 * type catalogue, under the names that the stored texts use.
 */
#include "tests/platform/PlatformTestTypes.h"

#include "utility/TypeCatalog.h"

namespace PindlewoodTests {

void TestNode::OnPortPushed(const Platform::GraphPort& source, const Platform::GraphPort& target,
                            const Platform::PortValues& values) {
    std::string text = std::to_string(source.Node().ID()) + "." + std::to_string(source.ID()) + ">" +
                       std::to_string(target.ID());
    // FirstOf gives a pointer that is null when the values hold no int; the record then ends after
    // the target port, as in "3.1>0".
    if (auto* number = Platform::GraphPort::FirstOf<int>(values))
        text += "=" + std::to_string(*number);
    received.push_back(text);
}

Platform::PortValues TestNode::OnPortPulled(const Platform::GraphPort&, const Platform::GraphPort& target) {
    // The target is the port being asked, so the output offers the count and the trigger offers
    // nothing.
    if (target.ID() != 1)
        return {};
    return {count};
}

void RegisterPlatformTestTypes() {
    // Fixtures call this before each of their tests, while the catalogue is shared by the whole
    // process; the flag keeps the module and its types from being added twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Platform", {"Kovrel.Framework"});
    catalog.Register<TestItem, Platform::IStorageElement>(module, "PindlewoodTests.TestItem");
    catalog.Register<TestSpecialItem, TestItem>(module, "PindlewoodTests.TestSpecialItem");
    catalog.Register<TestForeignItem, Platform::IStorageElement>(module, "PindlewoodTests.TestForeignItem");
    catalog.Register<TestNode, Platform::GraphNode>(module, "PindlewoodTests.TestNode");
    catalog.Register<TestCounterModule, Platform::SaveModule>(module, "PindlewoodTests.TestCounterModule");
    catalog.Register<TestListModule, Platform::SaveModule>(module, "PindlewoodTests.TestListModule");
}

} // namespace PindlewoodTests
