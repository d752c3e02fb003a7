/*
 * Wraps OpenSSL's digest, cipher, Base64 and random calls in byte containers and C++ errors. Both
 * AES directions share RunCipher, which sizes the output, feeds the input in one go and trims to
 * the bytes written. Encryption turns an empty result into an exception, while decryption passes
 * it on as an answer about the input. Encoding to Base64 uses OpenSSL, but decoding walks the text
 * by hand, one quartet at a time.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace Platform::Crypto {

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Picks the cipher by key length alone. The IV is checked first, so when both sizes are wrong the
// error names the IV.
const EVP_CIPHER* CipherFor(BytesView key, BytesView iv) {
    if (iv.size() != AesBlockSize)
        throw std::invalid_argument("AES-CBC needs a 16-byte IV");
    switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: throw std::invalid_argument("AES needs a key of 16, 24 or 32 bytes");
    }
}

// One run of the cipher over the whole input; none when OpenSSL refuses it (bad padding).
std::optional<Bytes> RunCipher(BytesView key, BytesView iv, BytesView input, bool encrypt) {
    const EVP_CIPHER* cipher = CipherFor(key, iv);
    // OpenSSL takes and reports lengths as int; the two blocks of slack keep the padded length in
    // range too.
    if (input.size() > static_cast<std::size_t>(INT_MAX - 2 * AesBlockSize))
        throw std::invalid_argument("AES-CBC input too large");
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        throw std::runtime_error("OpenSSL cannot make a cipher context");
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw std::runtime_error("OpenSSL cannot start AES-CBC");
    // Padding can add up to one whole block, so 32 bytes in need room for 48.
    Bytes output(input.size() + AesBlockSize);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // When enciphering, this writes the padded last block; when deciphering, it checks the
    // padding, so damaged input usually fails here.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1)
        return std::nullopt;
    // Enciphering 20 bytes allots 36, writes 16 in the update and 16 here, and is cut to 32.
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// The 6-bit value of a Base64 digit, or -1. '=' gives -1 too, so Base64Decode handles padding
// before it asks.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string ToText(BytesView bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ToHex(BytesView bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // High half first: 0xAF becomes "af".
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

Sha256Digest Sha256(BytesView data) {
    Sha256Digest digest{};
    if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("OpenSSL cannot compute SHA-256");
    return digest;
}

Sha256Digest Sha256(std::string_view data) {
    return Sha256(BytesView(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

Bytes AesCbcEncrypt(BytesView key, BytesView iv, BytesView plain) {
    auto result = RunCipher(key, iv, plain, true);
    if (!result)
        throw std::runtime_error("OpenSSL cannot encipher");
    return std::move(*result);
}

std::optional<Bytes> AesCbcDecrypt(BytesView key, BytesView iv, BytesView cipher) {
    // Called just for its checks: a wrong key or IV size throws even when the cipher text would be
    // turned down below.
    CipherFor(key, iv);
    // Even an empty plain text enciphers to one block, so an empty cipher text cannot be whole.
    if (cipher.empty() || cipher.size() % AesBlockSize != 0)
        return std::nullopt;
    return RunCipher(key, iv, cipher, false);
}

std::string Base64Encode(BytesView data) {
    // The encoded length must fit an int as well, and it is a third longer than the input.
    if (data.size() > static_cast<std::size_t>(INT_MAX / 4 * 3))
        throw std::invalid_argument("Base64 input too large");
    // Four characters for each started group of three bytes, plus the terminating zero that
    // EVP_EncodeBlock writes. 4 bytes take 9 characters here and are cut to 8 below.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // A strict reader of its own: OpenSSL's block decoder neither reports misplaced padding nor
    // tells padding from zero bytes.
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    int quartet[4];
    int filled = 0, padding = 0;
    bool ended = false;
    for (char c : text) {
        if (IsSpace(c))
            continue;
        // After a padded quartet, nothing but white space may follow.
        if (ended)
            return std::nullopt;
        if (c == '=') {
            // One digit carries 6 bits, too few for a byte, so padding can start at the third
            // place at the earliest.
            if (filled < 2)
                return std::nullopt;
            quartet[filled++] = 0;
            ++padding;
        } else {
            int value = Base64Value(c);
            // A digit after padding, as in "AB=C", is refused.
            if (value < 0 || padding > 0)
                return std::nullopt;
            quartet[filled++] = value;
        }
        if (filled == 4) {
            // Four 6-bit values make 24 bits: "TWFu" is 19, 22, 5, 46, which packs to 0x4D616E,
            // the bytes of "Man".
            std::uint32_t group = (static_cast<std::uint32_t>(quartet[0]) << 18) | (static_cast<std::uint32_t>(quartet[1]) << 12) |
                                  (static_cast<std::uint32_t>(quartet[2]) << 6) | static_cast<std::uint32_t>(quartet[3]);
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            // Each '=' drops one byte from the end: "TQ==" gives just 0x4D.
            if (padding < 2)
                bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            if (padding < 1)
                bytes.push_back(static_cast<std::uint8_t>(group));
            filled = 0;
            ended = padding > 0;
        }
    }
    if (filled != 0)
        return std::nullopt;
    return bytes;
}

Bytes RandomBytes(std::size_t count) {
    Bytes bytes(count);
    if (count > static_cast<std::size_t>(INT_MAX))
        throw std::invalid_argument("too many random bytes asked for");
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("The secure random source failed");
    return bytes;
}

} // namespace Platform::Crypto
