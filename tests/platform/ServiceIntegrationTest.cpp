/*
 * Checks how integrations are installed, looked up by type and started, how the time source is
 * chosen, and how a storage reads a catalogue sealed with a key file. Install, StartAll and Find
 * are static calls over one shared list, so the first test installs its own services, then a time
 * source, and ends with Uninstall. The cipher tests share a fixture that points CatalogText's root
 * at a temporary folder and resets it afterwards. Key, sealed file and storage meet in that
 * folder's Data directory: the text is sealed, written there, and read back through the storage's
 * decoder.
 */
#include "platform/CatalogCipher.h"
#include "platform/CatalogText.h"
#include "platform/PrototypeStorage.h"
#include "platform/SealedText.h"
#include "platform/ServiceIntegration.h"
#include "platform/TimeSource.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/PlatformTestTypes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::ServiceIntegration;

// An integration whose name, active flag, SDK answer and start failure are picked by the test, so
// one type covers the four cases.
class Service final : public ServiceIntegration {
public:
    Service(std::string name, bool active, bool sdk = true, bool fails = false)
        : name(std::move(name)), sdk(sdk), fails(fails) {
        this->active = active;
    }
    std::string GetName() const override { return name; }
    bool IsSDKAvailable() const override { return sdk; }
    // The count rises before the throw, so a failed start is counted too. That is how a count of 1
    // shows that a failed service is not tried again.
    void Initialize() override {
        ServiceIntegration::Initialize();
        ++starts;
        if (fails)
            throw std::runtime_error("no service");
    }
    std::string name;
    bool sdk, fails;
    int starts = 0;
};

// A second type, so that a lookup by type has something to tell apart. It keeps the base
// Initialize and is checked through IsInitialized.
class OtherService final : public ServiceIntegration {
public:
    OtherService() { active = true; }
    std::string GetName() const override { return "Other"; }
};

TEST(ServiceIntegration, OnlyActiveIntegrationsWithTheirSdkAreHandedOutAndStartedOnce) {
    auto inactive = std::make_shared<Service>("Inactive", false);
    auto missing = std::make_shared<Service>("No SDK", true, false);
    auto failing = std::make_shared<Service>("Failing", true, true, true);
    auto working = std::make_shared<Service>("Working", true);
    auto other = std::make_shared<OtherService>();
    // Six entries go in and five are kept: the null is dropped, while the inactive one and the one
    // without its SDK stay in the list.
    ServiceIntegration::Install({inactive, missing, failing, working, other, nullptr});
    EXPECT_EQ(ServiceIntegration::All().size(), 5u);
    // Inactive and No SDK stand earlier in the list and are passed over. Failing comes before
    // Working, and nothing has been started yet, so its coming failure does not matter here.
    EXPECT_EQ(ServiceIntegration::GetActive<Service>(), failing);
    EXPECT_EQ(ServiceIntegration::GetActive<OtherService>(), other);
    {
        PindlewoodTests::LogCapture log;
        // The exception must not leave StartAll: Working and Other come after Failing in the list
        // and still have to start.
        ServiceIntegration::StartAll();
        EXPECT_TRUE(log.Mentions("\"Failing\" failed to start"));
    }
    // A second call starts nothing again, neither the service that works nor the one that threw.
    ServiceIntegration::StartAll();
    EXPECT_EQ(inactive->starts + missing->starts, 0);
    EXPECT_EQ(failing->starts, 1);
    EXPECT_EQ(working->starts, 1);
    EXPECT_TRUE(other->IsInitialized());
    EXPECT_EQ(*working->GetID(), "Working");

    // The time source: an active time integration, else the device's clock.
    EXPECT_EQ(Platform::TimeSource::Find(), Platform::DeviceClock::Instance());
    auto manual = std::make_shared<Platform::ManualTimeSource>();
    ServiceIntegration::Install({manual});
    EXPECT_EQ(Platform::TimeSource::Find(), manual);
    // Find already returned this source although it has no time yet; a time only comes with Set.
    EXPECT_FALSE(manual->HasTime());
    manual->Set(Kovrel::DateTime::FromDate(2030, 1, 2));
    manual->Advance(Kovrel::TimeSpan::FromSeconds(90));
    EXPECT_EQ(manual->UtcNow(), Kovrel::DateTime::FromDate(2030, 1, 2) + Kovrel::TimeSpan::FromSeconds(90));
    // The list outlives the test, so without this a later test in the same process could still
    // find the manual source.
    ServiceIntegration::Uninstall();
}

// An enciphered storage of a catalogue in a temporary folder, with the catalogue's key.
class CatalogCipherTest : public ::testing::Test {
protected:
    // Data has to exist before Write, because an ofstream makes no folders and Write does not
    // report a failed open. The test types are registered first, as the items name their type by a
    // string.
    void SetUp() override {
        PindlewoodTests::RegisterPlatformTestTypes();
        std::filesystem::create_directories(folder / "Data");
        Write("Catalogue.key", "  a key of the catalogue \n");
        Platform::CatalogText::SetRoot(folder.Path());
    }
    void TearDown() override { Platform::CatalogText::ResetRoot(); }
    // Replaces the whole file and keeps the bytes as given. The stream is a temporary, so the file
    // is closed when the statement ends and can be read at once.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.Path() / "Data" / name, std::ios::binary) << text;
    }
    static std::string Items() {
        return " {\n\t{\n\t\t\"type\":\"PindlewoodTests.TestItem\",\n\t\t\"ID\":\"First\",\n\t\t\"value\":\"7\"\n\t}\n}";
    }

    PindlewoodTests::TempFolder folder;
};

TEST_F(CatalogCipherTest, AStorageSealedWithTheCatalogueKeyReadsAndADamagedOneGivesNothing) {
    // The blanks and the line end around the key in the file are not part of it.
    EXPECT_EQ(Platform::CatalogCipher::Key(), "a key of the catalogue");
    auto sealed = Platform::CatalogCipher::Seal(Items());
    ASSERT_TRUE(sealed);
    Write("Sealed.ks", *sealed);
    Platform::PrototypeStorage<PindlewoodTests::TestItem> storage("Sealed");
    storage.SetDecoder(Platform::CatalogCipher::Decoder("Sealed"));
    ASSERT_EQ(storage.GetItems().size(), 1u);
    EXPECT_EQ(storage.GetItem("First")->value, 7);

    PindlewoodTests::LogCapture log;
    // Another key, a flipped letter, plain text: logged, and no items.
    const std::string damaged[] = {Platform::SealedText::Seal(Items(), std::string("another key")),
                                   sealed->substr(0, 40) + (sealed->at(40) == 'A' ? "B" : "A") + sealed->substr(41),
                                   Items()};
    // The middle text differs from the good one in the character at index 40 alone: an 'A' becomes
    // 'B' and anything else becomes 'A', so it is changed whatever stood there. After each reload
    // the item read earlier must be gone, too.
    for (const auto& text : damaged) {
        log.Clear();
        Write("Sealed.ks", text);
        storage.Reload();
        EXPECT_TRUE(storage.GetItems().empty());
        EXPECT_TRUE(log.Mentions("Storage \"Sealed\": the sealed file is not whole")) << text.substr(0, 60);
    }
    std::filesystem::remove(folder / "Data" / "Catalogue.key");
    log.Clear();
    // The key worked earlier in this test, yet sealing fails once its file is gone, so an earlier
    // key must not be kept in use.
    EXPECT_FALSE(Platform::CatalogCipher::Seal(Items()));
    EXPECT_TRUE(log.Mentions("Catalogue.key is missing or empty"));
}

} // namespace
