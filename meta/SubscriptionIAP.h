#pragma once

#include "meta/IAP.h"

#include <optional>
#include <string>
#include <vector>

// A subscription: active once a purchase of it completes (or a running subscription is found in
// the game settings at start), with the period the store bills by. Its price text wraps the plain
// price in the period's text ("Store/SubscriptionPeriods/P1M": "{0} a month"). The period is
// written to the game settings ("pricePeriod.{SKU}", its number) whenever it changes.
namespace Kovrel::Services {

class SubscriptionIAP final : public IAP {
public:
    // ISO 8601 durations as the stores report them.
    enum class Period {
        Unknown = 0,
        PT1M = 11,
        PT5M = 15,
        PT15M = 115,
        PT30M = 130,
        P1H = 21,
        P1D = 31,
        P3D = 33,
        P1W = 41,
        P2W = 42,
        P1M = 51,
        P3M = 53,
        P6M = 56,
        P1Y = 61,
    };

    inline static const std::string PeriodKeyFormat = "Store/SubscriptionPeriods/{0}";
    inline static const std::string PricePeriodKey = "pricePeriod.{0}";

    bool Active = false;

    SubscriptionIAP();

    Platform::Purchasing::ProductType GetProductType() const override {
        return Platform::Purchasing::ProductType::Subscription;
    }
    // The period's text with the plain price; the plain price while the period is unknown or its
    // text does not format.
    std::string Price() const override;

    Period PricePeriod() const { return pricePeriod; }
    void SetPricePeriod(Period value);
    // The period of a name ("P1M") or of a listed number ("51"); Unknown for no text, and for
    // anything else.
    void SetRawPeriod(const std::optional<std::string>& text);
    virtual void ActivateSubscription(const PurchaseInfo&) { Active = true; }

    static std::string PeriodName(Period period);
    static std::optional<Period> ParsePeriod(const std::string& text);
    // "Store/SubscriptionPeriods/{0}" of every period, in declaration order.
    static std::vector<std::string> GetLocalizationKeys();

private:
    Period pricePeriod = Period::Unknown;
};

} // namespace Kovrel::Services
