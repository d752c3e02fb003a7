#pragma once

#include <optional>
#include <string>
#include <string_view>

// The key of one entry: a text, or none for the keyless items of a list. An empty key and no key
// are different things for a null value (`"":` against a lone `:`).
namespace Kovrel::Serialization {

class Key {
public:
    Key() = default;
    Key(std::nullptr_t) {}
    Key(std::nullopt_t) {}
    Key(const char* text) : has(text != nullptr), text(text ? text : "") {}
    Key(std::string_view text) : has(true), text(text) {}
    Key(const std::string& text) : has(true), text(text) {}
    Key(const std::optional<std::string>& text) : has(text.has_value()), text(text ? std::string_view(*text) : "") {}

    bool IsNull() const { return !has; }
    bool IsNullOrEmpty() const { return !has || text.empty(); }
    std::string_view View() const { return text; }

private:
    bool has = false;
    std::string_view text;
};

} // namespace Kovrel::Serialization
