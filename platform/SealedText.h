#pragma once

#include <optional>
#include <string>
#include <string_view>

// The envelope in which the game keeps its own files (save data, game settings, preferences): a
// text with its SHA-256 digest, enciphered with AES-256-CBC under a fresh random IV when a key is
// given. An enciphered file is one line of Base64 after the line "pindlewood-sealed 1"; a plain
// one holds the line "pindlewood-digest 1 <hex digest>" and then the text as it is. Opening gives
// the text only when the envelope is whole: the header is right, the Base64 decodes, the text
// deciphers and its digest matches. Thread-safe.
namespace Platform {

class SealedText {
public:
    // The AES key is the SHA-256 of the key text; none: a plain envelope.
    static std::string Seal(std::string_view text, const std::optional<std::string>& key);

    struct Opened {
        std::optional<std::string> text;
        // Why the envelope is not whole; empty when it is.
        std::string problem;
    };
    static Opened Open(std::string_view file, const std::optional<std::string>& key);
};

} // namespace Platform
