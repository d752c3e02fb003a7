#pragma once

#include "serialization/ISerializable.h"

#include <string>
#include <vector>

// A text that content and scripts carry: either plain, shown as written, or localized, shown as
// the current language's text of its key (TextTable). Stored as a block with "localized",
// "localizationKey" and "text"; the empty string is plain and empty.
namespace Platform {

class LocalizedString final : public Kovrel::Serialization::ISerializable {
public:
    bool localized = false;
    std::string localizationKey;
    std::string text;

    LocalizedString() = default;
    static LocalizedString Plain(std::string text);
    static LocalizedString Localized(std::string key);

    // The text to show now.
    std::string GetText() const;
    // Plain and without text, or localized without a key.
    bool IsEmpty() const { return localized ? localizationKey.empty() : text.empty(); }
    // The key, for the localization tools; none for a plain text.
    std::vector<std::string> GetLocalizationKeys() const;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
