/*
 * Seals text with and without a key and opens it again, then gives the opener damaged, shortened
 * or wrongly keyed files and expects a stated problem and no text.
 */
#include "platform/SealedText.h"

#include <gtest/gtest.h>

namespace {

using Platform::SealedText;

TEST(SealedTextTest, OpensWhatItSealedWithOrWithoutAKey) {
    // The explicit length keeps the zero byte and what follows it: 13 characters, the zero and 4
    // more make 18. Without it the string would end at the zero.
    const std::string text = std::string(" {\n\t\"a\":\"b\"\n}\0tail", 18);
    for (const std::optional<std::string>& key : {std::optional<std::string>("Ab3dEf6hIj9kLm2nOp5q"), std::optional<std::string>()}) {
        SCOPED_TRACE(key.value_or("plain"));
        auto sealed = SealedText::Seal(text, key);
        auto opened = SealedText::Open(sealed, key);
        EXPECT_EQ(opened.text, text);
        EXPECT_EQ(opened.problem, "");
    }
    // A fresh IV each time: the same text never seals the same way twice.
    EXPECT_NE(SealedText::Seal(text, "key"), SealedText::Seal(text, "key"));
    // An empty text opens as a present but empty string, which differs from the missing text of a
    // failed opening.
    EXPECT_EQ(SealedText::Open(SealedText::Seal("", "key"), "key").text, "");
}

TEST(SealedTextTest, AnyDamageOrAnotherKeyGivesNoText) {
    const std::string text = "the player's progress, long enough to span a few cipher blocks";
    const std::string sealed = SealedText::Seal(text, "right");
    const std::string plain = SealedText::Seal(text, std::nullopt);
    struct Case {
        const char* what;
        std::string file;
        // No value means the file is opened as plain, not sealed.
        std::optional<std::string> key;
    };
    std::vector<Case> cases = {
        {"empty", "", "right"},
        {"another key", sealed, "wrong"},
        {"cut off", sealed.substr(0, sealed.size() - 9), "right"},
        {"plain file read as sealed", plain, "right"},
        {"sealed file read as plain", sealed, std::nullopt},
        {"plain text changed", plain.substr(0, plain.size() - 1) + "!", std::nullopt},
        {"plain text cut off", plain.substr(0, plain.size() - 1), std::nullopt},
    };
    // Every Base64 character after the header, changed in turn at a few places.
    for (std::size_t at : {std::size_t{20}, std::size_t{30}, sealed.size() / 2, sealed.size() - 3}) {
        std::string damaged = sealed;
        // The new character always differs from the old one and stays within the Base64 alphabet,
        // so the damage lies in the data, not in its form.
        damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
        cases.push_back({"changed byte", damaged, "right"});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto opened = SealedText::Open(c.file, c.key);
        EXPECT_FALSE(opened.text);
        EXPECT_NE(opened.problem, "");
    }
}

} // namespace
