/*
 * Holds the one purchase service of the process and forwards initialization to it. When none is
 * installed, Current creates a FakePurchaseService and keeps it, so callers always get an object.
 */
#include "platform/PurchaseService.h"

#include "platform/FakePurchaseService.h"

namespace Platform::Purchasing {

namespace {

std::shared_ptr<IPurchaseService>& Installed() {
    static std::shared_ptr<IPurchaseService> service;
    return service;
}

} // namespace

void PurchaseService::Initialize(std::shared_ptr<IStoreListener> listener, const ConfigurationBuilder& configuration) {
    Current().Initialize(std::move(listener), configuration);
}

IPurchaseService& PurchaseService::Current() {
    auto& service = Installed();
    if (!service)
        service = std::make_shared<FakePurchaseService>();
    return *service;
}

// Does not initialize the new service: an Initialize call made earlier went to the service
// installed at that time.
void PurchaseService::Install(std::shared_ptr<IPurchaseService> service) { Installed() = std::move(service); }

void PurchaseService::Uninstall() { Installed().reset(); }

} // namespace Platform::Purchasing
