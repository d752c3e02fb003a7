#pragma once

// The packer registry: every packer, in the fixed order in which a value's packer is chosen
// (the first suitable one wins), and the typed write and read steps built on it. Included at the
// end of Writer.h and Reader.h, so that including either gives the whole set.

#include "serialization/ReaderCore.h"
#include "serialization/WriterCore.h"

#include "serialization/CollectionPackers.h"
#include "serialization/DocumentScope.h"
#include "serialization/EnginePackers.h"
#include "serialization/KRandomPacker.h"
#include "serialization/ScalarPackers.h"
#include "serialization/SerializablePacker.h"
#include "utility/KDebug.h"

#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Kovrel::Serialization {

template <class... P> struct PackerList {
    static constexpr std::size_t Count = sizeof...(P);
    static constexpr std::array<std::string_view, sizeof...(P)> Names{P::Name...};
};

// The registry order. Engine value kinds first, then the core's own packers.
using Registry = PackerList<GradientPacker, IntSpanPacker, FloatSpanPacker, ColorRangePacker, Vector2Packer,
                            Vector3Packer, QuaternionPacker, GridPointPacker, ColorPacker, SerializablePacker,
                            IntPacker, BytePacker, LongPacker, FloatPacker, StringPacker, BoolPacker,
                            DictionaryPacker, ListPacker, KRandomPacker, EnumPacker, DateTimePacker, TimeSpanPacker>;

namespace Detail {
template <class X, class List> struct FirstSuitable;
template <class X> struct FirstSuitable<X, PackerList<>> {
    using type = void;
};
template <class X, class P, class... Rest> struct FirstSuitable<X, PackerList<P, Rest...>> {
    using type = std::conditional_t<P::template IsSuitable<X>, P, typename FirstSuitable<X, PackerList<Rest...>>::type>;
};
} // namespace Detail

// The packer that writes and reads values of T (through optional and shared pointers), or void.
template <class T>
using PackerFor = typename Detail::FirstSuitable<std::remove_cv_t<typename Nullable<T>::Inner>, Registry>::type;
template <class T> constexpr bool HasPacker = !std::is_void_v<PackerFor<T>>;

// A value no packer takes is skipped (written as nothing, read as "not there"). For a number that
// would lose data without a word, so a floating-point kind the format has no packer for (double,
// long double) is refused where it is written or read.
template <class T> constexpr void RefuseUnpackedFloatingPoint() {
    static_assert(!std::is_floating_point_v<std::remove_cv_t<typename Nullable<T>::Inner>> || HasPacker<T>,
                  "the keyed text format stores no double: a double field would be written as nothing and read "
                  "as not there; store it as a float");
}

// The packer of a value is chosen from its static type, so a value handed to a packer is always
// of the packer's kind: the "Cast Issue" report of a value of the wrong type cannot arise here.
template <class Derived>
template <class V>
void ValuePacker<Derived>::Pack(Key key, const V& value, Writer& writer) {
    if (!key.IsNullOrEmpty()) {
        writer.AddScreened(key.View());
        writer.Add(":");
    }
    try {
        Derived::PackValue(value, writer);
    } catch (...) {
        KDebug::Log::CurrentException();
    }
}

template <class T> void Writer::Write(Key key, const T& value) {
    RefuseUnpackedFloatingPoint<T>();
    BeginEntry();
    if (Nullable<T>::IsNull(value)) {
        if (!key.IsNull())
            AddScreened(key.View());
        Add(":");
    } else if constexpr (HasPacker<T>) {
        PackerFor<T>::Pack(key, Nullable<T>::Get(value), *this);
    }
    comma = true;
}

template <class D> void DictionaryPacker::PackValue(const D& dictionary, Writer& writer) {
    Writer sub = writer.Subwriter();
    for (auto& [key, value] : dictionary)
        if (auto text = DictionaryKeyText(key))
            sub.Write(*text, value);
}

template <class L> void ListPacker::PackValue(const L& list, Writer& writer) {
    Writer sub = writer.Subwriter();
    for (const auto& item : list)
        sub.Write(Key(), static_cast<const typename L::value_type&>(item));
}

template <class R> void KRandomPacker::PackValue(const R& random, Writer& writer) {
    random.WriteStoredText(writer);
}

template <class T> bool Reader::Unpack(const Entry& entry, const Setup<T>& setup, T& t) {
    RefuseUnpackedFloatingPoint<T>();
    if (entry.IsEmpty()) {
        t = T{};
        return true;
    }
    try {
        if constexpr (HasPacker<T>)
            return PackerFor<T>::template Unpack<T>(entry, setup, t);
        else
            return false;
    } catch (const NestingLimitError&) {
        // Too deep a nesting fails the read of the outermost stored object, not only the
        // innermost one, and is logged once.
        if (SerializablePacker::Depth() > 0)
            throw;
        t = T{};
        DocumentScope::LogCurrentException();
        return false;
    } catch (...) {
        t = T{};
        DocumentScope::LogCurrentException();
        return false;
    }
}

template <class T> bool Reader::Read(Key key, T& value, const Setup<T>& setup) {
    RefuseUnpackedFloatingPoint<T>();
    if (key.IsNull())
        throw NullReferenceError("key");
    const Entry* entry = FindEntry(key);
    if (!entry)
        return false;
    if constexpr (!HasPacker<T>) {
        return false;
    } else {
        T result{};
        bool ok = Unpack<T>(*entry, setup, result);
        value = std::move(result);
        return ok;
    }
}

namespace Detail {
template <class T> struct IsStoredObjectPointer : std::false_type {};
template <class U> struct IsStoredObjectPointer<std::shared_ptr<U>> : std::is_base_of<ISerializable, U> {};

// A child read into a T, as a collection item (the value) or a dictionary pair (key and value).
template <class T> struct CollectionItem {
    using Type = T;
    static Type Make(const Reader::Entry&, T&& value) { return std::move(value); }
};
template <class T> struct DictionaryItem {
    using Type = std::pair<std::optional<std::string>, T>;
    static Type Make(const Reader::Entry& child, T&& value) {
        return Type(child.key ? std::optional<std::string>(*child.key) : std::nullopt, std::move(value));
    }
};

// The walk is a plain coroutine function (not a capturing lambda) so that each walk owns copies
// of what it reads, whatever happens to the sequence object that started it.
template <class T, class Item>
Generator<typename Item::Type> WalkChildren(Reader reader, std::optional<std::string> keyText, Setup<T> setup) {
    if (!keyText)
        throw NullReferenceError("key");
    const Reader::Entry* entry = reader.FindEntry(*keyText);
    if (!entry || !HasPacker<T>)
        co_return;
    std::size_t place = 0;
    for (auto& child : entry->childs) {
        ++place;
        T value{};
        if constexpr (IsStoredObjectPointer<T>::value)
            SerializablePacker::TakeOtherClass();
        if (!Reader::Unpack<T>(child, setup, value)) {
            // An object of another class than the list holds is left out, and said so.
            if constexpr (IsStoredObjectPointer<T>::value)
                if (auto other = SerializablePacker::TakeOtherClass(); other.held)
                    DocumentScope::LogError("The list \"" + *keyText + "\" holds a " + other.held->FullName() +
                                            " (item " + std::to_string(place) + "), not a " +
                                            other.wanted->FullName() + "; it is left out");
            continue;
        }
        // An empty item of a list of stored objects would be a null object that every holder
        // would have to step around: it is dropped, and said so.
        if constexpr (IsStoredObjectPointer<T>::value)
            if (!value) {
                DocumentScope::LogError("The list \"" + *keyText + "\" holds an empty item (item " +
                                        std::to_string(place) + "); it is dropped");
                continue;
            }
        co_yield Item::Make(child, std::move(value));
    }
}

template <class T, class Item> Sequence<typename Item::Type> ReadChildren(const Reader& reader, Key key, const Setup<T>& setup) {
    std::optional<std::string> keyText = key.IsNull() ? std::nullopt : std::optional<std::string>(key.View());
    return Sequence<typename Item::Type>(
        [reader, keyText, setup] { return WalkChildren<T, Item>(reader, keyText, setup); });
}
} // namespace Detail

template <class T> Sequence<T> Reader::ReadCollection(Key key, const Setup<T>& setup) const {
    return Detail::ReadChildren<T, Detail::CollectionItem<T>>(*this, key, setup);
}

template <class T>
Sequence<std::pair<std::optional<std::string>, T>> Reader::ReadDictionary(Key key, const Setup<T>& setup) const {
    return Detail::ReadChildren<T, Detail::DictionaryItem<T>>(*this, key, setup);
}

} // namespace Kovrel::Serialization
