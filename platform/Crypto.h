#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cryptographic primitives the game's files and the server envelope are built on, a thin
// layer over OpenSSL's libcrypto: SHA-256, AES in CBC mode with PKCS#7 padding, Base64 and
// secure random bytes. Bytes travel as Bytes; texts convert with ToBytes and ToText. Damaged
// input (a bad Base64 text, a cipher text that does not decipher) gives none, never an error;
// a key or IV of the wrong size is the caller's mistake and throws std::invalid_argument.
// Thread-safe.
namespace Platform::Crypto {

using Bytes = std::vector<std::uint8_t>;
using BytesView = std::span<const std::uint8_t>;

inline constexpr std::size_t Sha256Size = 32;
inline constexpr std::size_t AesBlockSize = 16;

using Sha256Digest = std::array<std::uint8_t, Sha256Size>;

Bytes ToBytes(std::string_view text);
std::string ToText(BytesView bytes);
// Lower-case hexadecimal, two digits per byte.
std::string ToHex(BytesView bytes);

Sha256Digest Sha256(BytesView data);
Sha256Digest Sha256(std::string_view data);

// AES-128, -192 or -256 by the key's size (16, 24 or 32 bytes) with a 16-byte IV. The cipher
// text is always a whole number of blocks: PKCS#7 adds 1 to 16 bytes of padding.
Bytes AesCbcEncrypt(BytesView key, BytesView iv, BytesView plain);
// None when the text is not a whole number of blocks or its padding is wrong (a wrong key
// usually shows as wrong padding; a check of its own, such as a digest, tells for sure).
std::optional<Bytes> AesCbcDecrypt(BytesView key, BytesView iv, BytesView cipher);

// The standard alphabet with '=' padding, on one line.
std::string Base64Encode(BytesView data);
// None for characters outside the alphabet, misplaced padding or a cut-off quartet. Line
// breaks and spaces between quartets are skipped.
std::optional<Bytes> Base64Decode(std::string_view text);

// Bytes from the operating system's secure source; throws std::runtime_error when it fails.
Bytes RandomBytes(std::size_t count);

} // namespace Platform::Crypto
