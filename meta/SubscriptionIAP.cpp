/*
 * Turns a purchase product into a subscription with a billing period. The period arrives as text,
 * is parsed through one table of names and numbers, and is written to the settings when it
 * changes; Price then uses its name to pick the text around the plain price. Activation comes from
 * the object's own success event, hooked in the constructor.
 */
#include "meta/SubscriptionIAP.h"

#include "platform/TextTable.h"
#include "utility/ExtensionString.h"

#include <array>
#include <charconv>
#include <utility>

namespace Kovrel::Services {

namespace {

using Period = SubscriptionIAP::Period;

// This table serves naming, parsing and the localization keys. A new Period needs a row here and a
// larger array size; without the row its name comes out as "Unknown" and its text does not parse.
constexpr std::array<std::pair<Period, const char*>, 14> Periods{{
    {Period::Unknown, "Unknown"},
    {Period::PT1M, "PT1M"},
    {Period::PT5M, "PT5M"},
    {Period::PT15M, "PT15M"},
    {Period::PT30M, "PT30M"},
    {Period::P1H, "P1H"},
    {Period::P1D, "P1D"},
    {Period::P3D, "P3D"},
    {Period::P1W, "P1W"},
    {Period::P2W, "P2W"},
    {Period::P1M, "P1M"},
    {Period::P3M, "P3M"},
    {Period::P6M, "P6M"},
    {Period::P1Y, "P1Y"},
}};

} // namespace

SubscriptionIAP::SubscriptionIAP() {
    onSuccess.Add([this](const PurchaseInfo& info) { ActivateSubscription(info); });
}

std::string SubscriptionIAP::Price() const {
    auto plain = IAP::Price();
    if (pricePeriod == Period::Unknown)
        return plain;
    auto key = Extensions::ExtensionString::FormatText(PeriodKeyFormat, PeriodName(pricePeriod));
    return Platform::TextTable::TryFormat(key, plain).value_or(plain);
}

void SubscriptionIAP::SetPricePeriod(Period value) {
    // An unchanged period returns early, so repeated store answers do not write the setting again.
    if (value == pricePeriod)
        return;
    pricePeriod = value;
    WriteSetting(PricePeriodKey, std::to_string(static_cast<int>(value)));
}

void SubscriptionIAP::SetRawPeriod(const std::optional<std::string>& text) {
    SetPricePeriod(text && !text->empty() ? ParsePeriod(*text).value_or(Period::Unknown) : Period::Unknown);
}

std::string SubscriptionIAP::PeriodName(Period period) {
    for (auto& [value, name] : Periods)
        if (value == period)
            return name;
    return "Unknown";
}

std::optional<SubscriptionIAP::Period> SubscriptionIAP::ParsePeriod(const std::string& text) {
    for (auto& [value, name] : Periods)
        if (text == name)
            return value;
    int number = 0;
    // Names were tried first, so this reads the number form: "51" gives P1M. "51x" stops before
    // the end and "12" matches no row, so both give none.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    for (auto& [value, name] : Periods)
        if (static_cast<int>(value) == number)
            return value;
    return std::nullopt;
}

std::vector<std::string> SubscriptionIAP::GetLocalizationKeys() {
    std::vector<std::string> keys;
    for (auto& [value, name] : Periods)
        keys.push_back(Extensions::ExtensionString::FormatText(PeriodKeyFormat, name));
    return keys;
}

} // namespace Kovrel::Services
