// The readers of the store's data and of what purchases leave on the device: the store catalogue
// (the storage "Store"), the recorded purchases in the game settings, and the stand-in store's
// memory file. Each is read from the input (as it stands, and sealed where its file is sealed),
// then used and written back; nothing may crash, hang or throw.

#include "meta/PurchasingSettings.h"
#include "meta/StoreGood.h"
#include "meta/StoreItem.h"
#include "meta/StoreList.h"
#include "meta/StorePack.h"
#include "platform/AtomicFile.h"
#include "platform/FakePurchaseService.h"
#include "platform/GlobalScheduler.h"
#include "platform/PrototypeStorage.h"
#include "platform/SaveContainer.h"
#include "platform/SealedText.h"
#include "platform/SettingsStore.h"
#include "serialization/Serializator.h"
#include "tests/fuzz/FuzzTarget.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Platform::Purchasing;

const std::string SettingsKey = "FuzzS3tt1ngsK3y00042";

const fs::path& Folder() { return PindlewoodFuzz::ScratchFolder(); }

// Answers every delivered purchase as done.
class Listener final : public IStoreListener {
public:
    void OnInitializeFailed(InitializationFailureReason) override {}
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent&) override { return PurchaseProcessingResult::Complete; }
    void OnPurchaseFailed(const std::shared_ptr<Product>&, PurchaseFailureReason) override {}
    void OnInitialized(std::shared_ptr<IStoreController>, std::shared_ptr<IExtensionProvider>) override {}
    void OnInitializeFailed(InitializationFailureReason, const std::string&) override {}
};

// The text as a quoted value of the keyed format.
std::string Quoted(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

void ReadCatalogue(const std::string& text) {
    Platform::PrototypeStorage<Kovrel::Store::StoreItem> storage("Fuzzed");
    storage.LoadText(text);
    for (auto& item : storage.GetItems()) {
        PindlewoodFuzz::Require(item != nullptr, "no null item");
        Kovrel::Serialization::Serializator::ToTextData(*item);
        if (auto pack = std::dynamic_pointer_cast<Kovrel::Store::StorePack>(item))
            (void)pack->IsOwned();
    }
}

void ReadRecords(const std::string& file) {
    std::error_code error;
    fs::remove_all(Folder() / "run", error);
    fs::create_directories(Folder() / "run", error);
    Platform::AtomicFile::Write(Folder() / "run" / Platform::SettingsStore::FileName, file);
    auto settings = std::make_shared<Platform::SettingsStore>(Folder() / "run");
    settings->Load(SettingsKey);
    auto records = settings->Get<Kovrel::Services::PurchasingSettings>();
    (void)records->ActiveSubscriptions();
    records->OwnPurchase("fuzz-1", "fuzz.sku");
    settings->Flush();
}

void ReadMemory(const std::string& file) {
    auto path = Folder() / "FakeStore.ks";
    Platform::AtomicFile::Write(path, file);
    FakePurchaseService::Options options;
    options.memoryFile = path;
    auto service = std::make_shared<FakePurchaseService>(options);
    auto listing = std::make_shared<FakePurchaseService::Listing>();
    listing->SKU = "fuzz.sku";
    service->SetProducts({listing});
    ConfigurationBuilder products;
    products.AddProduct("fuzz.sku", ProductType::NonConsumable, {});
    service->Initialize(std::make_shared<Listener>(), products);
    service->DeliverDue();
    Platform::GlobalScheduler::Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PindlewoodFuzz::SetUpOnce();
    static const bool ready = [] {
        // The packs ask the player's save for the keys they grant: an empty one that is never
        // read or written.
        Platform::SaveContainer::SetMain(std::make_shared<Platform::SaveContainer>("Fuzz"));
        return true;
    }();
    (void)ready;
    std::string input(PindlewoodFuzz::Text(data, size));
    ReadCatalogue(input);
    ReadRecords(Platform::SealedText::Seal("{\"store\":\"GameSettings\",\"modules\":{\"purchasingsettings\":\"" +
                                               Quoted(input) + "\"}}",
                                           SettingsKey));
    ReadRecords(Platform::SealedText::Seal(input, SettingsKey));
    ReadMemory(input);
    ReadMemory(Platform::SealedText::Seal(input, std::nullopt));
    return 0;
}
