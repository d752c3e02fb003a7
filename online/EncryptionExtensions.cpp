/*
 * Encrypts texts and numbers under a pass phrase by turning the phrase into a fixed-size key and
 * handing the work to Cryptographic. The Decrypt templates build key and vector the same way, so a
 * change to DeriveKey or ZeroVector makes earlier payloads unreadable.
 */
#include "online/EncryptionExtensions.h"

#include "platform/Crypto.h"

#include <algorithm>

namespace Nuvra::Core::Security {

EncryptionExtensions::Key EncryptionExtensions::DeriveKey(std::string_view password) {
    auto digest = Platform::Crypto::Sha256(std::string_view(Cryptographic::ToAscii(password)));
    Key key{};
    // The digest is 32 bytes and fills the key exactly, whatever the phrase's length.
    std::copy(digest.begin(), digest.end(), key.begin());
    return key;
}

std::string EncryptionExtensions::EncryptString(std::string_view source, std::string_view password) {
    Key key = DeriveKey(password);
    Vector iv = ZeroVector();
    return Cryptographic::Encrypt(source, key, iv);
}

std::string EncryptionExtensions::EncryptInt(std::int32_t source, std::string_view password) {
    Key key = DeriveKey(password);
    Vector iv = ZeroVector();
    return Cryptographic::Encrypt(source, key, iv);
}

std::string EncryptionExtensions::EncryptFloat(float source, std::string_view password) {
    Key key = DeriveKey(password);
    Vector iv = ZeroVector();
    return Cryptographic::Encrypt(source, key, iv);
}

} // namespace Nuvra::Core::Security
