/*
 * Picks the list of integrations and starts those that can run. All is the single point of choice
 * between an installed list and the catalogue's storage, so StartAll and GetActive follow
 * whichever is in force.
 */
#include "platform/ServiceIntegration.h"

#include "platform/CatalogCipher.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"

namespace Platform {

namespace {

// An empty optional means nothing is installed, while an installed empty list still hides the
// storage.
std::optional<std::vector<std::shared_ptr<ServiceIntegration>>>& Installed() {
    static std::optional<std::vector<std::shared_ptr<ServiceIntegration>>> installed;
    return installed;
}

} // namespace

void ServiceIntegration::Initialize() { initialized = true; }

void ServiceIntegration::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("active", active); }

void ServiceIntegration::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("active", active); }

PrototypeStorage<ServiceIntegration>& ServiceIntegration::storage() {
    static PrototypeStorage<ServiceIntegration> integrations(StorageName);
    // The static initialiser sets the decoder once, before the storage is first handed out.
    static bool deciphered = (integrations.SetDecoder(CatalogCipher::Decoder(StorageName)), true);
    (void)deciphered;
    return integrations;
}

std::vector<std::shared_ptr<ServiceIntegration>> ServiceIntegration::All() {
    if (auto& installed = Installed())
        return *installed;
    return storage().GetItems();
}

void ServiceIntegration::StartAll() {
    for (auto& integration : All()) {
        if (!integration->IsUsable() || integration->IsInitialized())
            continue;
        try {
            integration->Initialize();
        } catch (...) {
            // One failure must not stop the others. A kind that threw after calling the base
            // Initialize already counts as started and is not tried again.
            Kovrel::KDebug::Log::Error("The integration \"" + integration->GetName() + "\" failed to start");
            Kovrel::KDebug::Log::CurrentException();
        }
    }
}

void ServiceIntegration::Install(std::vector<std::shared_ptr<ServiceIntegration>> integrations) {
    // StartAll dereferences each entry without a check, so nulls are dropped here.
    std::erase(integrations, nullptr);
    Installed() = std::move(integrations);
}

void ServiceIntegration::Uninstall() { Installed().reset(); }

} // namespace Platform
