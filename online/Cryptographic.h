#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The payload cipher of the game-server envelope and the account files: AES-256 in CBC mode with
// PKCS#7 padding over the 7-bit ASCII bytes of a text, written as standard Base64. The key and the
// vector are the caller's (EncryptionExtensions derives them from a pass phrase). The cipher text
// is deterministic on purpose: the server and the stored files rely on the same vector every time.
namespace Nuvra::Core::Security {

// How a deciphered text is converted.
enum class EncryptedType { Integer = 0, SingleFloat = 1, String = 2 };

// A text that is not Base64 (bad characters, misplaced padding, a cut-off group).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cipher text that does not decipher under the key: a wrong pass phrase or damaged data, which
// shows as bad padding.
class CryptographicError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Cryptographic {
public:
    using Bytes = std::vector<std::uint8_t>;
    using BytesView = std::span<const std::uint8_t>;

    // The 7-bit ASCII bytes of a UTF-8 text: every character outside ASCII (one decoded code point,
    // or one byte that is no valid UTF-8) becomes one "?".
    static std::string ToAscii(std::string_view text);
    // Bytes read back as ASCII: every byte above 127 becomes "?".
    static std::string FromAscii(BytesView bytes);

    static std::string Encrypt(std::string_view source, BytesView key, BytesView iv);
    // The decimal text of the number.
    static std::string Encrypt(std::int32_t source, BytesView key, BytesView iv);
    // The shortest text that reads back as the same float.
    static std::string Encrypt(float source, BytesView key, BytesView iv);

    // The deciphered ASCII text. Raises FormatError for text that is not Base64 (white space is
    // skipped) and CryptographicError when it does not decipher under the key.
    static std::string DecryptText(std::string_view source, BytesView key, BytesView iv);

    // The deciphered text converted to T (std::string, std::int32_t or float). A text that does
    // not convert is logged and gives T's default; deciphering errors go to the caller.
    template <class T> static T Decrypt(std::string_view source, BytesView key, BytesView iv);
    // The deciphered text read as `type` and then converted to T; every error goes to the caller
    // (FormatError for a text that is no number of that type).
    template <class T> static T Decrypt(std::string_view source, BytesView key, BytesView iv, EncryptedType type);
};

template <> std::string Cryptographic::Decrypt<std::string>(std::string_view, BytesView, BytesView);
template <> std::int32_t Cryptographic::Decrypt<std::int32_t>(std::string_view, BytesView, BytesView);
template <> float Cryptographic::Decrypt<float>(std::string_view, BytesView, BytesView);
template <>
std::string Cryptographic::Decrypt<std::string>(std::string_view, BytesView, BytesView, EncryptedType);
template <>
std::int32_t Cryptographic::Decrypt<std::int32_t>(std::string_view, BytesView, BytesView, EncryptedType);
template <> float Cryptographic::Decrypt<float>(std::string_view, BytesView, BytesView, EncryptedType);

} // namespace Nuvra::Core::Security
