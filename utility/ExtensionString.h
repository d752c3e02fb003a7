#pragma once

#include "utility/Regex.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The text operations that the whole game shares: the missing-or-empty test, joining values,
// positional formatting of keys and labels, display names made from identifiers, and replacing
// regular-expression matches through a callback. Stateless; every call keeps its own buffers.
namespace Kovrel::Extensions::ExtensionString {

// A text argument that may be missing: a view of a text, or of no text at all. It is made
// implicitly from every text form the game uses, so one signature serves them all; it refers to
// the caller's text and must not outlive the call.
class TextRef {
public:
    TextRef() = default;
    TextRef(std::nullopt_t) {}
    TextRef(std::nullptr_t) {}
    TextRef(const std::string& text) : view(text), present(true) {}
    TextRef(std::string_view text) : view(text), present(true) {}
    TextRef(const char* text)
        : view(text ? std::string_view(text) : std::string_view()), present(text != nullptr) {}
    TextRef(const std::optional<std::string>& text)
        : view(text ? std::string_view(*text) : std::string_view()), present(text.has_value()) {}
    TextRef(const std::string* text)
        : view(text ? std::string_view(*text) : std::string_view()), present(text != nullptr) {}

    bool Missing() const { return !present; }
    bool Empty() const { return view.empty(); }
    std::string_view View() const { return view; }

private:
    std::string_view view;
    bool present = false;
};

// True for a missing or an empty text; a text of spaces is not empty.
bool IsNullOrEmpty(TextRef text);

// Appends the text form of a value; a missing value (null pointer, empty optional) adds nothing.
template <class T> void AppendText(std::string& out, const T& value);

// The values' texts in order; a given separator stands between every two neighbours, also beside
// values that add nothing. A missing separator concatenates.
template <class R> std::string Join(const R& values, TextRef separator = {});
template <class T> std::string Join(std::initializer_list<T> values, TextRef separator = {}) {
    return Join<std::initializer_list<T>>(values, separator);
}
template <class R> std::string Join(const R& values, TextRef separator) {
    std::string joined;
    bool first = true;
    for (const auto& value : values) {
        if (!first && !separator.Missing()) joined += separator.View();
        first = false;
        AppendText(joined, value);
    }
    return joined;
}

// Positional composite formatting: {0}, {1}, ... with "{{" and "}}" for braces, and an optional
// ",alignment" (negative pads on the right) and ":format" (ignored, the values being texts
// already). A malformed placeholder or a position without a value is a FormatError.
std::string FormatText(std::string_view text, const std::vector<std::string>& values);
template <class... Values> std::string FormatText(std::string_view text, const Values&... values) {
    std::vector<std::string> texts;
    texts.reserve(sizeof...(Values));
    (
        [&texts, &values] {
            texts.emplace_back();
            AppendText(texts.back(), values);
        }(),
        ...);
    return FormatText(text, texts);
}

// A display name: the identifier without its prefix and suffix (each stripped only when present,
// not empty and actually carried), spaced between words with `addSpaces`, first letter upper case.
// When prefix and suffix together cover the name, nothing is left.
std::string NameFormat(TextRef name, TextRef prefix, TextRef suffix, bool addSpaces);
// The identifier with a space between each lower-case ASCII letter and an upper-case ASCII letter
// that directly follows it, first letter upper case: "LevelScriptOrdered" -> "Level Script Ordered".
std::string NameFormat(TextRef name);

// The text with its first character upper-cased (ASCII, Latin-1 and Latin Extended-A, the same on
// every machine); a missing or empty text comes back as it was.
std::optional<std::string> FirstCharToUppercase(TextRef name);

using MatchEvaluator = std::function<std::string(const Regex::Match&)>;
using TextEvaluator = std::function<std::string(std::string_view)>;

// Every match of `regex` replaced by the callback's text for it. A missing or empty text gives no
// text; a missing regex or callback is a NullReferenceError ("regex", then "replace"). Each call
// builds in its own buffer, so a callback that fails or calls Replace itself leaves nothing behind.
std::optional<std::string> Replace(TextRef text, const Regex* regex, const MatchEvaluator& replace);
// The callback is given the text of each match. A missing callback fails first, even for an empty text.
std::optional<std::string> Replace(TextRef text, const Regex* regex, const TextEvaluator& replace);
// The pattern is built first; an invalid pattern fails there with the engine's FormatError.
std::optional<std::string> Replace(TextRef text, std::string_view regex, const TextEvaluator& replace);
inline std::optional<std::string> Replace(TextRef text, const Regex& regex, const MatchEvaluator& replace) {
    return Replace(text, &regex, replace);
}
inline std::optional<std::string> Replace(TextRef text, const Regex& regex, const TextEvaluator& replace) {
    return Replace(text, &regex, replace);
}

} // namespace Kovrel::Extensions::ExtensionString

// How a value becomes text; not part of the API.
namespace Kovrel::Extensions::StringDetail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// The general format of 7 (float) or 15 (double) significant digits, culture-free.
std::string FloatText(double value, int digits);

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};

} // namespace Kovrel::Extensions::StringDetail

namespace Kovrel::Extensions::ExtensionString {

template <class T> void AppendText(std::string& out, const T& value) {
    using namespace StringDetail;
    if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_pointer_v<T>) {
        out += std::string_view(value);
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> ||
                         std::is_same_v<std::decay_t<T>, char*>) {
        if (value) out += value;
    } else if constexpr (std::is_same_v<T, TextRef>) {
        out += value.View();
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        out += value;
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out += FloatText(value, 7);
    } else if constexpr (std::is_floating_point_v<T>) {
        out += FloatText(static_cast<double>(value), 15);
    } else if constexpr (std::is_enum_v<T>) {
        out += std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (IsOptional<T>::value) {
        if (value) AppendText(out, *value);
    } else if constexpr (std::is_pointer_v<T> || requires {
                             value.get();
                             *value;
                         }) {
        if (value != nullptr) AppendText(out, *value);
    } else if constexpr (HasToString<T>) {
        out += value.ToString();
    } else if constexpr (Streamable<T>) {
        std::ostringstream stream;
        stream << value;
        out += stream.str();
    } else {
        static_assert(sizeof(T) == 0, "this value has no text form");
    }
}

} // namespace Kovrel::Extensions::ExtensionString
