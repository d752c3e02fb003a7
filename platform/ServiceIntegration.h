#pragma once

#include "platform/PrototypeStorage.h"
#include "platform/StorageElement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The base of the game's integrations of services (the life system, purchases, time, sign-in
// helpers). Their settings are the items of the data catalogue's storage "Integrations",
// enciphered like the save data (CatalogCipher); each integration is found there by its kind.
// An integration is usable when its active flag is set and its SDK is present; only usable ones
// are handed out and started, and the launch starts them once, in storage order, at launch order
// -900. Tests and tools install their own list in place of the storage's. Main thread only.
namespace Platform {

class ServiceIntegration : public IStorageElement, public std::enable_shared_from_this<ServiceIntegration> {
public:
    inline static const std::string StorageName = "Integrations";

    // Stored under "active".
    bool active = false;

    virtual std::string GetName() const = 0;
    // False for a service whose SDK is not in this build: it never starts and is never handed out.
    virtual bool IsSDKAvailable() const { return true; }
    // The start at launch; the base marks the integration started. Kinds that override it call
    // the base first.
    virtual void Initialize();

    bool IsUsable() const { return active && IsSDKAvailable(); }
    bool IsInitialized() const { return initialized; }

    // Found by its name.
    std::optional<std::string> GetID() const override { return GetName(); }
    StorageMarks GetStorageMarks() const override { return StorageMarks::None; }

    // "active".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

    // The storage "Integrations", deciphered with the catalogue's key.
    static PrototypeStorage<ServiceIntegration>& storage();
    // Every integration: the installed list, or the storage's items.
    static std::vector<std::shared_ptr<ServiceIntegration>> All();
    // The first usable integration that is a T; none.
    template <class T> static std::shared_ptr<T> GetActive() {
        for (auto& integration : All())
            if (auto typed = std::dynamic_pointer_cast<T>(integration); typed && integration->IsUsable())
                return typed;
        return nullptr;
    }
    // Starts every usable integration not yet started, in order (the launch step).
    static void StartAll();
    // Puts a list in place of the storage's (tests, tools); Uninstall goes back to the storage.
    static void Install(std::vector<std::shared_ptr<ServiceIntegration>> integrations);
    static void Uninstall();

protected:
    ServiceIntegration() = default;

private:
    bool initialized = false;
};

} // namespace Platform
