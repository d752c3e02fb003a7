#pragma once

#include "serialization/Key.h"
#include "serialization/ReaderCore.h"
#include "utility/KDebug.h"

#include <memory>
#include <optional>
#include <type_traits>

// The shared steps of every value packer. A packer is a stateless class that knows one kind of
// value; the packer of a C++ type is chosen at compile time as the first suitable packer of the
// registry (see Packers.h), so the choice is made once per type and needs no lock.
namespace Kovrel::Serialization {

class Writer;

// Values that can be absent: an empty optional or a null pointer is written as a null value.
template <class T> struct Nullable {
    static constexpr bool value = false;
    using Inner = T;
    static bool IsNull(const T&) { return false; }
    static const T& Get(const T& v) { return v; }
    static void Assign(T& out, T&& v) { out = std::move(v); }
};
template <class U> struct Nullable<std::optional<U>> {
    static constexpr bool value = true;
    using Inner = U;
    static bool IsNull(const std::optional<U>& v) { return !v.has_value(); }
    static const U& Get(const std::optional<U>& v) { return *v; }
    static void Assign(std::optional<U>& out, U&& v) { out = std::move(v); }
};
template <class U> struct Nullable<std::shared_ptr<U>> {
    static constexpr bool value = true;
    using Inner = U;
    static bool IsNull(const std::shared_ptr<U>& v) { return !v; }
    static const U& Get(const std::shared_ptr<U>& v) { return *v; }
    static void Assign(std::shared_ptr<U>& out, U&& v) { out = std::make_shared<U>(std::move(v)); }
};

// The value text of an entry; a block has none, which reads like the empty text.
inline std::string_view TextOf(const Reader::Entry& entry) { return entry.value.value_or(std::string_view()); }

// Common base of the packers: writes the key and ':' and catches what the value's writing raises.
template <class Derived> struct ValuePacker {
    static constexpr bool Preset = false;

    template <class V> static void Pack(Key key, const V& value, Writer& writer);

    // Reads a T whose packer is this one. Packers that do not create their object first ignore
    // the set-up callback.
    template <class T> static bool Unpack(const Reader::Entry& entry, const Setup<T>&, T& out) {
        using Inner = typename Nullable<T>::Inner;
        Nullable<T>::Assign(out, Derived::UnpackValue(entry, std::type_identity<Inner>{}));
        return true;
    }
};

} // namespace Kovrel::Serialization
