#pragma once

#include "serialization/ValuePacker.h"
#include "utility/Errors.h"
#include "utility/OrderedMap.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Lists and dictionaries are written element by element; they are read element by element too,
// through the reader's ReadCollection and ReadDictionary, never as a whole.
namespace Kovrel::Serialization {

template <class T> struct IsDictionary : std::false_type {};
template <class K, class V, class H> struct IsDictionary<OrderedMap<K, V, H>> : std::true_type {};

template <class T> struct IsList : std::false_type {};
template <class V, class A> struct IsList<std::vector<V, A>> : std::true_type {};

// The text of a dictionary key, or none for a key that is not a text (such pairs are left out).
template <class K> std::optional<std::string_view> DictionaryKeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>)
        return std::string_view(key);
    else if constexpr (requires { std::get_if<std::string>(&key); }) {
        if (auto* text = std::get_if<std::string>(&key))
            return std::string_view(*text);
        return std::nullopt;
    } else
        return std::nullopt;
}

struct DictionaryPacker : ValuePacker<DictionaryPacker> {
    static constexpr const char* Name = "DictionaryPacker";
    template <class X> static constexpr bool IsSuitable = IsDictionary<X>::value;
    template <class D> static void PackValue(const D& dictionary, Writer& writer);
    template <class D> [[noreturn]] static D UnpackValue(const Reader::Entry&, std::type_identity<D>) {
        throw InvalidOperationError("Don't try to unpack IDictionary using this method. Use ReadDictionary");
    }
};

struct ListPacker : ValuePacker<ListPacker> {
    static constexpr const char* Name = "ListPacker";
    template <class X> static constexpr bool IsSuitable = IsList<X>::value;
    template <class L> static void PackValue(const L& list, Writer& writer);
    template <class L> [[noreturn]] static L UnpackValue(const Reader::Entry&, std::type_identity<L>) {
        throw InvalidOperationError("Don't try to unpack IList using this method. Use ReadList");
    }
};

} // namespace Kovrel::Serialization
