#pragma once

#include "platform/PrototypeStorage.h"

#include <optional>
#include <string>

// The cipher of the catalogue's enciphered storages ("Integrations", and the store's): the same
// sealed envelope as the save data (SealedText), under the catalogue's key. The key is a setting
// of the catalogue, the text of "Data/Catalogue.key", not a constant of the code; it keeps
// casual edits out of shipped settings and guards nothing secret. tools/seal_storage.sh seals a
// storage's plain source with it. Main thread only.
namespace Platform {

class CatalogCipher {
public:
    inline static const std::string KeyFile = "Catalogue.key";

    // The key of the catalogue in use, its surrounding white space trimmed; none (logged) when the
    // file is missing or empty.
    static std::optional<std::string> Key();
    // The sealed form of a storage's text.
    static std::optional<std::string> Seal(const std::string& text);
    // A storage decoder: the text inside the envelope, or none when the envelope is not whole (the
    // reason logged with the storage's name).
    static PrototypeStorageBase::Decoder Decoder(std::string storageName);
};

} // namespace Platform
