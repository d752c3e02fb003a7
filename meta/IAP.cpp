#include "meta/IAP.h"

#include "platform/SettingsStore.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/ExtensionString.h"

#include <charconv>
#include <cmath>

namespace Kovrel::Services {

namespace {

// The shortest text that reads back as the value, with a '.' whatever the locale.
template <class T> std::string InvariantText(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

} // namespace

std::string IAP::Price() const {
    if (!std::isfinite(priceValue) || priceValue < 0 || priceCurrency.empty())
        return NoPrice;
    double value = static_cast<double>(priceValue);
    // Cents, a half to the even cent; values too large to carry cents stay as they are.
    if (std::fabs(value) < 1e16)
        value = std::nearbyint(value * 100.0) / 100.0;
    return InvariantText(value) + " " + priceCurrency;
}

void IAP::SetPriceValue(float value) {
    if (value == priceValue)
        return;
    priceValue = value;
    WriteSetting(PriceValueKey, InvariantText(value));
}

void IAP::SetPriceCurrency(std::string value) {
    if (value == priceCurrency)
        return;
    priceCurrency = std::move(value);
    WriteSetting(PriceCurrencyKey, priceCurrency);
}

void IAP::WriteSetting(const std::string& keyFormat, std::string value) const {
    Platform::SettingsStore::Main().SetString(Extensions::ExtensionString::FormatText(keyFormat, SKU), std::move(value));
}

void IAP::Serialize(Serialization::Writer& writer) const {
    writer.Write("ID", ID);
    writer.Write("SKU", SKU);
}

void IAP::Deserialize(Serialization::Reader& reader) {
    reader.Read("ID", ID);
    reader.Read("SKU", SKU);
}

} // namespace Kovrel::Services
