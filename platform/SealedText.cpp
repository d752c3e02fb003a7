/*
 * Seal puts the SHA-256 of the text in front of it; Open recomputes that digest over what follows
 * and hands the text out only when the two match. In both, the presence of a key picks the format,
 * and each branch of Open accepts only its own header, so a file must be opened the way it was
 * sealed. With a key the digest and text are enciphered together, the IV is put in front and the
 * whole is Base64 encoded; Open undoes those steps in reverse.
 */
#include "platform/SealedText.h"

#include "platform/Crypto.h"

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

const std::string_view SealedHeader = "pindlewood-sealed 1\n";
const std::string_view DigestHeader = "pindlewood-digest 1 ";

// Hashing turns a key text of any length into the 32 bytes that AES-256 takes.
Crypto::Sha256Digest KeyOf(const std::string& key) { return Crypto::Sha256(std::string_view(key)); }

SealedText::Opened Problem(std::string text) { return SealedText::Opened{std::nullopt, std::move(text)}; }

} // namespace

std::string SealedText::Seal(std::string_view text, const std::optional<std::string>& key) {
    auto digest = Crypto::Sha256(text);
    if (!key) {
        std::string file(DigestHeader);
        file += Crypto::ToHex(digest);
        file += '\n';
        file += text;
        return file;
    }
    Crypto::Bytes plain(digest.begin(), digest.end());
    plain.insert(plain.end(), text.begin(), text.end());
    Crypto::Bytes iv = Crypto::RandomBytes(Crypto::AesBlockSize);
    auto aesKey = KeyOf(*key);
    // The IV goes first and unenciphered, because Open needs it before it can decipher the rest.
    Crypto::Bytes sealed = iv;
    Crypto::Bytes cipher = Crypto::AesCbcEncrypt(aesKey, iv, plain);
    sealed.insert(sealed.end(), cipher.begin(), cipher.end());
    std::string file(SealedHeader);
    file += Crypto::Base64Encode(sealed);
    file += '\n';
    return file;
}

SealedText::Opened SealedText::Open(std::string_view file, const std::optional<std::string>& key) {
    if (!key) {
        if (!file.starts_with(DigestHeader))
            return Problem("no digest line");
        file.remove_prefix(DigestHeader.size());
        // Only the first newline ends the digest, so the text after it may be empty or hold
        // newlines of its own.
        auto end = file.find('\n');
        if (end == std::string_view::npos)
            return Problem("the digest line is cut off");
        std::string_view stored = file.substr(0, end);
        std::string_view text = file.substr(end + 1);
        if (stored != Crypto::ToHex(Crypto::Sha256(text)))
            return Problem("the digest does not match");
        return Opened{std::string(text), {}};
    }
    if (!file.starts_with(SealedHeader))
        return Problem("not a sealed file");
    file.remove_prefix(SealedHeader.size());
    auto bytes = Crypto::Base64Decode(file);
    if (!bytes)
        return Problem("the Base64 text is damaged");
    // One block of IV and at least one of ciphertext: 16 + 16 = 32 bytes. The views below rely on
    // this length.
    if (bytes->size() < Crypto::AesBlockSize * 2)
        return Problem("too short");
    Crypto::BytesView iv(bytes->data(), Crypto::AesBlockSize);
    Crypto::BytesView cipher(bytes->data() + Crypto::AesBlockSize, bytes->size() - Crypto::AesBlockSize);
    auto aesKey = KeyOf(*key);
    auto plain = Crypto::AesCbcDecrypt(aesKey, iv, cipher);
    if (!plain)
        return Problem("it does not decipher (damaged, or another key)");
    if (plain->size() < Crypto::Sha256Size)
        return Problem("too short");
    Crypto::BytesView text(plain->data() + Crypto::Sha256Size, plain->size() - Crypto::Sha256Size);
    auto digest = Crypto::Sha256(text);
    // Deciphering with another key can succeed and yield noise; comparing the digest catches that.
    if (!std::equal(digest.begin(), digest.end(), plain->begin()))
        return Problem("the digest does not match (damaged, or another key)");
    return Opened{Crypto::ToText(text), {}};
}

} // namespace Platform
