/*
 * These tests check hashing, AES-CBC, Base64 and random bytes, partly against fixed published
 * answers and partly by round trips. FromHex turns the written vectors into bytes, and ToHex turns
 * results back into text so that a failure prints readably. Damaged cipher text and malformed
 * Base64 are expected to come back as an empty result, while a key or IV of the wrong size is
 * expected to throw.
 */
#include "platform/Crypto.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Platform::Crypto;

// Reads two digits per byte, so "0a1" gives the single byte 0x0A and the odd last digit is
// dropped. A pair that does not start with a hex digit makes std::stoi throw, which fails the
// test.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST(CryptoTest, Sha256MatchesTheStandardVectors) {
    EXPECT_EQ(ToHex(Sha256(std::string_view(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ToHex(Sha256(std::string_view("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256(ToBytes("abc")), Sha256(std::string_view("abc")));
}

// The first block of the standard CBC examples, then the whole padding block.
TEST(CryptoTest, AesCbcEnciphersTheStandardExamplesWithPadding) {
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    struct Case {
        const char* key;
        const char* cipher;
    };
    // The plain text is exactly one block of 16 bytes, so padding adds a second one: each expected
    // cipher is 32 bytes, or 64 hex digits. The two keys are 16 and 32 bytes long, which covers
    // AES-128 and AES-256.
    for (const Case& c : {Case{"2b7e151628aed2a6abf7158809cf4f3c",
                               "7649abac8119b246cee98e9b12e9197d8964e0b149c10b7b682e6e39aaeb731c"},
                          Case{"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
                               "f58c4c04d6e5f1ba779eabfb5f7bfbd6485a5c81519cf378fa36d42b8547edc0"}}) {
        SCOPED_TRACE(c.key);
        Bytes cipher = AesCbcEncrypt(FromHex(c.key), iv, plain);
        EXPECT_EQ(ToHex(cipher), c.cipher);
        EXPECT_EQ(AesCbcDecrypt(FromHex(c.key), iv, cipher), plain);
    }
}

TEST(CryptoTest, AesCbcRoundTripsEveryLengthAndRefusesDamage) {
    const Bytes key = RandomBytes(32), iv = RandomBytes(16);
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        SCOPED_TRACE(length);
        Bytes plain(length, 0x5A);
        Bytes cipher = AesCbcEncrypt(key, iv, plain);
        // Padding adds 1 to 16 bytes: length 15 gives 16, but 16 gives 32 and 0 still gives 16.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
        EXPECT_EQ(AesCbcDecrypt(key, iv, cipher), plain);
    }
    Bytes cipher = AesCbcEncrypt(key, iv, ToBytes("a short text"));
    EXPECT_FALSE(AesCbcDecrypt(key, iv, Bytes{}));
    // One byte short leaves 15 bytes, which is not a whole number of blocks.
    EXPECT_FALSE(AesCbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.end() - 1)));
    // The last block carries the padding: spoiling it spoils the padding.
    Bytes spoilt = cipher;
    spoilt[spoilt.size() - 1] ^= 0x01;
    Bytes wrongKey = key;
    wrongKey[0] ^= 0x80;
    auto spoiltText = AesCbcDecrypt(key, iv, spoilt);
    auto wrongKeyText = AesCbcDecrypt(wrongKey, iv, cipher);
    // Spoilt padding can by chance still look valid, and the key is random on each run. So the
    // test accepts either a refusal or a different text; demanding a refusal would fail now and
    // then.
    EXPECT_TRUE(!spoiltText || *spoiltText != ToBytes("a short text"));
    EXPECT_TRUE(!wrongKeyText || *wrongKeyText != ToBytes("a short text"));

    EXPECT_THROW(AesCbcEncrypt(Bytes(15), iv, cipher), std::invalid_argument);
    EXPECT_THROW(AesCbcDecrypt(key, Bytes(8), cipher), std::invalid_argument);
}

TEST(CryptoTest, Base64FollowsTheStandardAndRefusesBadTexts) {
    struct Case {
        const char* plain;
        const char* text;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"foobar", "Zm9vYmFy"}}) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Base64Encode(ToBytes(c.plain)), c.text);
        EXPECT_EQ(Base64Decode(c.text), ToBytes(c.plain));
    }
    EXPECT_EQ(Base64Encode(Bytes{0xFB, 0xFF}), "+/8=");
    // Line breaks inside and after the text are skipped, unlike the '!' in the refused texts
    // below.
    EXPECT_EQ(Base64Decode("Zm9v\nYmFy\r\n"), ToBytes("foobar"));
    for (const char* bad : {"Zg=", "Z===", "=Zg=", "Zm9v!", "Zg==Zg==", "Zm=v", "Zm9", "Zg==="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Base64Decode(bad));
    }
}

TEST(CryptoTest, RandomBytesHaveTheAskedSizeAndDiffer) {
    EXPECT_TRUE(RandomBytes(0).empty());
    EXPECT_EQ(RandomBytes(16).size(), 16u);
    // Two equal draws of 32 bytes have a chance of 1 in 2^256, so equality means a broken source.
    EXPECT_NE(RandomBytes(32), RandomBytes(32));
}

} // namespace
