/*
 * Keeps a plain text and a key side by side, with the localized flag deciding which one counts.
 * The flag steers every read, while storing treats the three fields alike.
 */
#include "platform/LocalizedString.h"

#include "platform/TextTable.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

LocalizedString LocalizedString::Plain(std::string text) {
    LocalizedString value;
    value.text = std::move(text);
    return value;
}

LocalizedString LocalizedString::Localized(std::string key) {
    LocalizedString value;
    value.localized = true;
    value.localizationKey = std::move(key);
    return value;
}

// Looked up on each call and not kept here, so the answer follows the table.
std::string LocalizedString::GetText() const { return localized ? TextTable::Get(localizationKey) : text; }

std::vector<std::string> LocalizedString::GetLocalizationKeys() const {
    // A localized string without a key answers an empty list, not a list with an empty key.
    if (localized && !localizationKey.empty())
        return {localizationKey};
    return {};
}

void LocalizedString::Serialize(Kovrel::Serialization::Writer& writer) const {
    // Written whatever the flag says, so the field not in use is stored too.
    writer.Write("localized", localized);
    writer.Write("localizationKey", localizationKey);
    writer.Write("text", text);
}

void LocalizedString::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("localized", localized);
    reader.Read("localizationKey", localizationKey);
    reader.Read("text", text);
}

} // namespace Platform
