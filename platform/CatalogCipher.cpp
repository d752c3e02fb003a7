/*
 * Seals and opens storage texts under a key read from the catalogue. The key file is read anew for
 * each operation, so nothing is cached and a change of catalogue root takes effect at once.
 */
#include "platform/CatalogCipher.h"

#include "platform/CatalogText.h"
#include "platform/SealedText.h"
#include "utility/KDebug.h"

namespace Platform {

std::optional<std::string> CatalogCipher::Key() {
    auto text = CatalogText::Read(CatalogText::DataFolder, KeyFile);
    if (text) {
        auto first = text->find_first_not_of(" \t\r\n");
        auto last = text->find_last_not_of(" \t\r\n");
        // Text of white space alone finds nothing and falls through to the same error as a missing
        // file. For " abc\n" the bounds are 1 and 3, giving 3 characters.
        if (first != std::string::npos)
            return text->substr(first, last - first + 1);
    }
    Kovrel::KDebug::Log::Error("The catalogue's key " + CatalogText::DataFolder + "/" + KeyFile +
                               " is missing or empty: enciphered storages cannot be read");
    return std::nullopt;
}

std::optional<std::string> CatalogCipher::Seal(const std::string& text) {
    auto key = Key();
    if (!key)
        return std::nullopt;
    return SealedText::Seal(text, key);
}

// The returned function owns its copy of the name and asks for the key only when it runs, so a
// decoder may be made before the key file is available.
PrototypeStorageBase::Decoder CatalogCipher::Decoder(std::string storageName) {
    return [storageName = std::move(storageName)](const std::string& text) -> std::optional<std::string> {
        auto key = Key();
        if (!key)
            return std::nullopt;
        auto opened = SealedText::Open(text, key);
        if (!opened.text)
            Kovrel::KDebug::Log::Error("Storage \"" + storageName + "\": the sealed file is not whole: " +
                                       opened.problem);
        return opened.text;
    };
}

} // namespace Platform
