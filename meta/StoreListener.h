#pragma once

#include "platform/PurchaseService.h"

#include <memory>
#include <string>

// What the purchase integration gives the purchase service to hear its answers: the start (or
// why it failed), delivered purchases and failed ones.
namespace Kovrel::Services {

class PlatformIAPIntegration;

class StoreListener final : public Platform::Purchasing::IStoreListener {
public:
    explicit StoreListener(std::weak_ptr<PlatformIAPIntegration> integration) : integration(std::move(integration)) {}

    void OnInitializeFailed(Platform::Purchasing::InitializationFailureReason reason) override;
    // Hands the purchase to its product's owners when it can. A purchase that matches no product,
    // or whose product has nobody to grant it, stays unfinished (Pending) so the service delivers
    // it again. A non-consumable this device recorded already and a subscription the store does not
    // report as running are confirmed without a grant.
    Platform::Purchasing::PurchaseProcessingResult ProcessPurchase(const Platform::Purchasing::PurchaseEvent& purchase) override;
    // A duplicate of a non-consumable counts as bought; anything else is a failure.
    void OnPurchaseFailed(const std::shared_ptr<Platform::Purchasing::Product>& product,
                          Platform::Purchasing::PurchaseFailureReason reason) override;
    void OnInitialized(std::shared_ptr<Platform::Purchasing::IStoreController> controller,
                       std::shared_ptr<Platform::Purchasing::IExtensionProvider> extensions) override;
    void OnInitializeFailed(Platform::Purchasing::InitializationFailureReason reason, const std::string& message) override;

private:
    std::weak_ptr<PlatformIAPIntegration> integration;
};

} // namespace Kovrel::Services
