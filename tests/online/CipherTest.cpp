#include "online/Cryptographic.h"
#include "online/EncryptionExtensions.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

using Nuvra::Core::Security::CryptographicError;
using Nuvra::Core::Security::EncryptedType;
using Nuvra::Core::Security::EncryptionExtensions;
using Nuvra::Core::Security::FormatError;

namespace {

// Made with the openssl command-line tool:
//   key=$(printf '%s' PHRASE | openssl dgst -sha256 -hex | awk '{print $2}')
//   printf '%s' TEXT | openssl enc -aes-256-cbc -K $key -iv 00000000000000000000000000000000 -base64 -A
struct Vector {
    const char* text;     // as the game holds it (UTF-8)
    const char* phrase;   // as configured (UTF-8)
    const char* cipher;   // openssl's output for the ASCII forms
};

const Vector vectors[] = {
    {"", "Test@Phrase1", "3ckYkkBXQdjIa3TOlVLhPQ=="},
    // "Caf? ?" with the phrase as it stands.
    {"Caf\u00e9 \u2615", "Test@Phrase1", "zlzckofHMQfm4s31LNkWwA=="},
    // "hello" under "P?ssword@123".
    {"hello", "P\u00e4ssword@123", "3U9O/GUtT+OR9Ubbb8Ni6Q=="},
    {"{\"status\":\"success\",\"message\":\"ok\"}", "Test@Phrase1",
     "ZRfFLGSR1OmxW/cPIeeHI/SwubbstPxlZer+heO8CbcEU392vE2gLDrwCgxUYmkd"},
};

} // namespace

TEST(PayloadCipher, MatchesOpensslBothWays) {
    for (auto& v : vectors) {
        SCOPED_TRACE(v.cipher);
        EXPECT_EQ(EncryptionExtensions::EncryptString(v.text, v.phrase), v.cipher);
        EXPECT_EQ(EncryptionExtensions::Decrypt<std::string>(v.cipher, EncryptedType::String, v.phrase),
                  Nuvra::Core::Security::Cryptographic::ToAscii(v.text));
    }
    EXPECT_EQ(std::string(vectors[0].cipher).size(), 24u) << "an empty text is one block";
    EXPECT_EQ(EncryptionExtensions::Decrypt<std::string>(vectors[1].cipher, EncryptedType::String, "Test@Phrase1"),
              "Caf? ?");
    // A phrase outside ASCII derives the key of the phrase with "?" in its place.
    EXPECT_EQ(EncryptionExtensions::DeriveKey("P\u00e4ssword@123"), EncryptionExtensions::DeriveKey("P?ssword@123"));
}

TEST(PayloadCipher, AsciiConversionCountsCharactersInAndBytesOut) {
    using Nuvra::Core::Security::Cryptographic;
    // One "?" per decoded character, one per byte that is no UTF-8.
    EXPECT_EQ(Cryptographic::ToAscii("a\u00e9b\U0001F600c"), "a?b?c");
    EXPECT_EQ(Cryptographic::ToAscii(std::string("x\xff\xc3y")), "x??y");
    const std::uint8_t bytes[] = {'o', 0xC3, 0xA9, 'k'};
    EXPECT_EQ(Cryptographic::FromAscii(bytes), "o??k");
}

TEST(PayloadCipher, BadInputRaisesToTheCaller) {
    const std::string good = vectors[3].cipher;
    // White space is skipped wherever it stands.
    std::string spaced = good.substr(0, 5) + " \n" + good.substr(5, 30) + "\r\n\t" + good.substr(35);
    EXPECT_EQ(EncryptionExtensions::Decrypt<std::string>(spaced, EncryptedType::String, "Test@Phrase1"),
              vectors[3].text);

    for (const char* bad : {"not base64!", "3ckYkkBXQdjIa3TOlVLhPQ=", "3ckYkkBXQdjIa3TOlVLhP=Q=", "abc"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(EncryptionExtensions::Decrypt<std::string>(bad, EncryptedType::String, "Test@Phrase1"),
                     FormatError);
    }
    // A whole block that is no multiple of the cipher's block size, and a wrong phrase.
    EXPECT_THROW(EncryptionExtensions::Decrypt<std::string>("AAAA", EncryptedType::String, "Test@Phrase1"),
                 CryptographicError);
    EXPECT_THROW(EncryptionExtensions::Decrypt<std::string>(good, EncryptedType::String, "Wrong@Phrase"),
                 CryptographicError);
}

TEST(PayloadCipher, TypedAndUntypedConversions) {
    const char* phrase = "Test@Phrase1";
    std::string number = EncryptionExtensions::EncryptInt(42, phrase);
    EXPECT_EQ(number, "217dJ47iLAdUJmMoujrnWg==");
    EXPECT_EQ(EncryptionExtensions::Decrypt<std::int32_t>(number, EncryptedType::Integer, phrase), 42);
    EXPECT_EQ(EncryptionExtensions::Decrypt<std::int32_t>(number, phrase), 42);
    EXPECT_FLOAT_EQ(EncryptionExtensions::Decrypt<float>(EncryptionExtensions::EncryptFloat(1.5f, phrase),
                                                         EncryptedType::SingleFloat, phrase),
                    1.5f);

    std::string words = EncryptionExtensions::EncryptString("not a number", phrase);
    EXPECT_THROW(EncryptionExtensions::Decrypt<std::int32_t>(words, EncryptedType::Integer, phrase), FormatError);
    // The untyped form logs and gives the default.
    PindlewoodTests::LogCapture log;
    EXPECT_EQ(EncryptionExtensions::Decrypt<std::int32_t>(words, phrase), 0);
    EXPECT_EQ(log.Count(), 1u);
}
