#pragma once

#include <cstdint>
#include <string_view>

// The hash of a text that keyed random draws are made from. It walks the text's UTF-16 code
// units, so a key hashes the same whether it was typed here or read from an old save.
namespace Kovrel::Extensions::ExtensionString {

// 0..32767 for a text without a NUL character; a NUL can make it negative.
std::int64_t CheckSum(std::u16string_view text);
// The UTF-8 text is hashed as its UTF-16 form; a byte that is not valid UTF-8 counts as U+FFFD.
std::int64_t CheckSum(std::string_view text);
// A null text is a null-reference error.
std::int64_t CheckSum(const char* text);

} // namespace Kovrel::Extensions::ExtensionString
