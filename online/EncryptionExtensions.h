#pragma once

#include "online/Cryptographic.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The payload cipher on a pass phrase: the key is the SHA-256 digest of the phrase's ASCII bytes
// (a character outside ASCII counts as "?"), the vector 16 zero bytes. Nothing is kept between
// calls. The phrases themselves are settings (OnlineSettings), never constants of the game.
namespace Nuvra::Core::Security {

class EncryptionExtensions {
public:
    using Key = std::array<std::uint8_t, 32>;
    using Vector = std::array<std::uint8_t, 16>;

    static Key DeriveKey(std::string_view password);
    static Vector ZeroVector() { return {}; }

    static std::string EncryptString(std::string_view source, std::string_view password);
    static std::string EncryptInt(std::int32_t source, std::string_view password);
    static std::string EncryptFloat(float source, std::string_view password);

    template <class T> static T Decrypt(std::string_view source, std::string_view password) {
        Key key = DeriveKey(password);
        Vector iv = ZeroVector();
        return Cryptographic::Decrypt<T>(source, key, iv);
    }
    template <class T> static T Decrypt(std::string_view source, EncryptedType type, std::string_view password) {
        Key key = DeriveKey(password);
        Vector iv = ZeroVector();
        return Cryptographic::Decrypt<T>(source, key, iv, type);
    }
};

} // namespace Nuvra::Core::Security
