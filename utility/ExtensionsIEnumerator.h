#pragma once

#include "utility/Errors.h"
#include "utility/ExtensionsDetail.h"
#include "utility/IDefault.h"
#include "utility/OrderedMap.h"
#include "utility/TypeCatalog.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

// Helpers shared by the collection operations below; not part of their API.
namespace Kovrel::Extensions::CollectionDetail {

using SharedDetail::IsGiven;
using SharedDetail::IsOptional;
using SharedDetail::IsSharedPtr;
using SharedDetail::IsStdFunction;
using SharedDetail::IsVariant;
template <class T> struct IsOrderedMap : std::false_type {};
template <class K, class V, class H> struct IsOrderedMap<OrderedMap<K, V, H>> : std::true_type {};

template <class T>
concept PointerLike = std::is_pointer_v<T> || requires(const T& p) {
    p.get();
    p == nullptr;
    *p;
};

// False for the null-like elements: null pointers, empty optionals, empty std::any.
template <class E> bool IsPresent(const E& element) {
    if constexpr (PointerLike<E>)
        return element != nullptr;
    else if constexpr (IsOptional<E>::value || std::is_same_v<E, std::any>)
        return element.has_value();
    else
        return true;
}

// A key that a dictionary cannot hold: a null pointer or an empty optional.
template <class K> void CheckKey(const K& key) {
    if constexpr (PointerLike<K> || IsOptional<K>::value)
        if (!IsPresent(key)) throw NullReferenceError("key");
}

template <class E> const Utilities::IDefault* AsDefault(const E& element) {
    if constexpr (PointerLike<E>) {
        using Pointee = std::remove_cvref_t<decltype(*element)>;
        if constexpr (std::is_polymorphic_v<Pointee>)
            return element == nullptr ? nullptr : dynamic_cast<const Utilities::IDefault*>(&*element);
        else
            return nullptr;
    } else if constexpr (std::is_polymorphic_v<E>) {
        return dynamic_cast<const Utilities::IDefault*>(&element);
    } else {
        return nullptr;
    }
}

// The element as a T, if it is one. Objects are tested by their run-time class (so a derived class
// or an implementation counts); values inside std::any or std::variant must be exactly a T.
template <class T, class E> auto CastElement(const E& element) {
    if constexpr (std::is_pointer_v<E> || IsSharedPtr<E>::value) {
        return SharedDetail::ObjectAs<T>(element);
    } else if constexpr (std::is_same_v<E, std::any>) {
        return SharedDetail::AnyAs<T>(element);
    } else if constexpr (IsVariant<E>::value) {
        const T* found = std::get_if<T>(&element);
        return found ? std::optional<T>(*found) : std::nullopt;
    } else {
        static_assert(sizeof(E) == 0,
                      "elements of a mixed sequence must be pointers, std::any or std::variant");
    }
}

// The registered run-time class of an element; none for a null element or an unregistered class.
template <class E> const Utilities::TypeInfo* DynamicType(const E& element) {
    if (!IsPresent(element)) return nullptr;
    if constexpr (PointerLike<E>)
        return Utilities::TypeCatalog::Application().Find(std::type_index(typeid(*element)));
    else if constexpr (std::is_same_v<E, std::any>)
        return Utilities::TypeCatalog::Application().Find(std::type_index(element.type()));
    else if constexpr (IsVariant<E>::value)
        return std::visit([](const auto& held) { return DynamicType(held); }, element);
    else
        return Utilities::TypeCatalog::Application().Find(std::type_index(typeid(element)));
}

template <class C> std::size_t Size(const C& collection) {
    return static_cast<std::size_t>(std::ranges::size(collection));
}

// Reaching an element by position walks from the start where the collection has no indexed access.
template <class C> decltype(auto) At(C& collection, std::size_t position) {
    auto first = std::ranges::begin(collection);
    if constexpr (std::ranges::random_access_range<C>)
        return first[static_cast<std::ranges::range_difference_t<C>>(position)];
    else
        return *std::ranges::next(first, static_cast<std::ranges::range_difference_t<C>>(position));
}

template <class C, class It> void RemoveFirstEqual(C& collection, It found) {
    using E = std::ranges::range_value_t<C>;
    if constexpr (std::equality_comparable<E>) found = std::ranges::find(collection, *found);
    collection.erase(found);
}

// A best element by key: `better(key, bestKey)` decides whether a later element replaces the best.
template <class R, class F, class Better> auto BestBy(R& collection, F& filter, Better better) {
    using E = std::ranges::range_value_t<R>;
    using Key = std::remove_cvref_t<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>>;
    std::optional<E> best;
    std::optional<Key> bestKey;
    for (auto&& element : collection) {
        Key key = std::invoke(filter, element);
        if (!best || better(key, *bestKey)) {
            best.emplace(element);
            bestKey.emplace(std::move(key));
        }
    }
    return best ? std::move(*best) : E{};
}

template <class P, class Pair> bool CallOnPair(P& predicate, const Pair& pair) {
    if constexpr (std::is_invocable_v<P&, const Pair&>)
        return std::invoke(predicate, pair);
    else
        return std::invoke(predicate, pair.first, pair.second);
}

struct NoPredicate {
    template <class E> bool operator()(const E&) const { return true; }
};

template <class R, class P> auto IDefaultOrFirst(R& collection, const P* predicate) {
    using E = std::ranges::range_value_t<R>;
    std::optional<E> defaultElement;
    std::optional<E> first;
    for (auto&& element : collection) {
        if (!defaultElement)
            if (const Utilities::IDefault* marker = AsDefault(element); marker && marker->IsDefault())
                defaultElement.emplace(element);
        if (predicate) {
            if (std::invoke(*predicate, element)) return E(element);
        } else if (!first) {
            first.emplace(element);
        }
    }
    if (defaultElement) return std::move(*defaultElement);
    if (first) return std::move(*first);
    return E{};
}

template <class C, class P> auto Grab(C& collection, const P* filter) {
    using E = std::ranges::range_value_t<C>;
    auto found = std::ranges::begin(collection);
    auto end = std::ranges::end(collection);
    if (filter)
        while (found != end && !std::invoke(*filter, *found))
            ++found;
    if (found == end) return E{};
    if constexpr (std::copy_constructible<E>) {
        E taken = *found;
        RemoveFirstEqual(collection, found);
        return taken;
    } else {
        E taken = std::move(*found);
        collection.erase(found);
        return taken;
    }
}

template <class R> auto FirstElement(R& enumerable) {
    using E = std::ranges::range_value_t<R>;
    for (auto&& element : enumerable)
        return E(element);
    return E{};
}

template <class R, class Fs> auto FirstOrDefaultFiltered(R& enumerable, const Fs* filters) {
    using E = std::ranges::range_value_t<R>;
    if (!filters || std::ranges::empty(*filters)) return FirstElement(enumerable);
    auto firstFilter = std::ranges::begin(*filters);
    if (std::ranges::next(firstFilter) == std::ranges::end(*filters)) {
        for (auto&& element : enumerable)
            if (std::invoke(*firstFilter, element)) return E(element);
        return E{};
    }
    auto search = [filters](auto& elements) {
        for (auto& filter : *filters)
            for (auto&& element : elements)
                if (std::invoke(filter, element)) {
                    // A filter whose first match is a null object has found nothing.
                    if (IsPresent(element)) return E(element);
                    break;
                }
        return E{};
    };
    if constexpr (std::is_same_v<std::remove_cv_t<R>, std::vector<E>>) {
        return search(enumerable);
    } else {
        std::vector<E> copy;
        for (auto&& element : enumerable)
            copy.push_back(element);
        return search(copy);
    }
}

} // namespace Kovrel::Extensions::CollectionDetail

// The stateless operations over sequences, collections, lists and dictionaries that game code
// runs on nearly every step: visiting, choosing the best by a key, taking the next item of a queue,
// refilling stored lists in place. Sequences are any range; lists are std::vector (or any container
// with the same members); dictionaries are OrderedMap, so walks keep their insertion order.
//
// A missing argument is a null pointer. Only the operations whose missing-argument behaviour is part
// of their contract take a pointer form; the "empty value" of a result is its value-initialised form
// (a null pointer, zero, false). The lazy sequences of this family live in their own headers.
namespace Kovrel::Extensions::ExtensionsIEnumerator {

// ---- Walking ----

template <std::ranges::range R, class F> void ForEach(R&& collection, F function) {
    for (auto&& element : collection)
        std::invoke(function, element);
}
template <std::ranges::range R, class F> void ForEach(R* collection, F function) {
    if (collection) ForEach(*collection, std::move(function));
}

// Walks the whole sequence once per action, in the order of the actions.
template <std::ranges::range R, std::ranges::range Fs>
void ForEachConsistently(R&& collection, const Fs& functions) {
    for (auto& function : functions)
        for (auto&& element : collection)
            std::invoke(function, element);
}
template <std::ranges::range R, std::ranges::range Fs>
void ForEachConsistently(R* collection, const Fs& functions) {
    if (collection) ForEachConsistently(*collection, functions);
}

// Every pair of positions i < j, i ascending then j ascending. The count is read again at every
// step, so an action may shrink the collection.
template <std::ranges::sized_range C, class F> void ForEachPair(C& collection, F function) {
    using CollectionDetail::At;
    using CollectionDetail::Size;
    for (std::size_t i = 0; i < Size(collection); ++i)
        for (std::size_t j = i + 1; j < Size(collection); ++j)
            std::invoke(function, At(collection, i), At(collection, j));
}
template <std::ranges::sized_range C, class F> void ForEachPair(C* collection, F function) {
    if (collection) ForEachPair(*collection, std::move(function));
}

template <std::ranges::sized_range C, class F> int Count(C& collection, F filter) {
    int count = 0;
    for (std::size_t i = 0; i < CollectionDetail::Size(collection); ++i)
        if (std::invoke(filter, CollectionDetail::At(collection, i))) ++count;
    return count;
}
template <std::ranges::sized_range C, class F> int Count(C* collection, F filter) {
    return collection ? Count(*collection, std::move(filter)) : 0;
}

// ---- Finding and testing ----

// The first element that is a T. Over shared pointers the result is a std::shared_ptr<T>, over raw
// pointers a T*, over std::any or std::variant a T (value-initialised when there is none).
template <class T, std::ranges::range R> auto CastOne(R&& collection) {
    using E = std::ranges::range_value_t<R>;
    using Result = decltype(CollectionDetail::CastElement<T>(std::declval<const E&>()));
    for (auto&& element : collection) {
        auto cast = CollectionDetail::CastElement<T>(static_cast<const E&>(element));
        if constexpr (CollectionDetail::IsOptional<Result>::value) {
            if (cast) return std::move(*cast);
        } else if (cast) {
            return cast;
        }
    }
    if constexpr (CollectionDetail::IsOptional<Result>::value)
        return T{};
    else
        return Result{};
}
template <class T, std::ranges::range R> auto CastOne(R* collection) {
    if (!collection) throw NullReferenceError("collection");
    return CastOne<T>(*collection);
}

// The predicate's first match; else the first element marked as the default (Utilities::IDefault);
// else, only when no predicate was given, the first element. An empty std::function counts as no
// predicate.
template <std::ranges::range R> auto IDefaultOrFirst(R&& collection) {
    return CollectionDetail::IDefaultOrFirst(collection,
                                             static_cast<const CollectionDetail::NoPredicate*>(nullptr));
}
template <std::ranges::range R, class P> auto IDefaultOrFirst(R&& collection, const P& predicate) {
    return CollectionDetail::IDefaultOrFirst(collection,
                                             CollectionDetail::IsGiven(predicate) ? &predicate : nullptr);
}
template <std::ranges::range R> auto IDefaultOrFirst(R* collection) {
    if (!collection) throw NullReferenceError("collection");
    return IDefaultOrFirst(*collection);
}
template <std::ranges::range R, class P> auto IDefaultOrFirst(R* collection, const P& predicate) {
    if (!collection) throw NullReferenceError("collection");
    return IDefaultOrFirst(*collection, predicate);
}

// The first match of the first filter that matches anything. A filter that accepts only null
// objects matches nothing. Without filters, the first element.
template <std::ranges::range R> auto FirstOrDefaultFiltered(R&& enumerable) {
    return CollectionDetail::FirstElement(enumerable);
}
template <std::ranges::range R, std::ranges::range Fs>
auto FirstOrDefaultFiltered(R&& enumerable, const Fs& filters) {
    return CollectionDetail::FirstOrDefaultFiltered(enumerable, &filters);
}
template <std::ranges::range R, std::ranges::range Fs>
auto FirstOrDefaultFiltered(R&& enumerable, const Fs* filters) {
    return CollectionDetail::FirstOrDefaultFiltered(enumerable, filters);
}
template <std::ranges::range R, class F>
auto FirstOrDefaultFiltered(R&& enumerable, std::initializer_list<F> filters) {
    return CollectionDetail::FirstOrDefaultFiltered(enumerable, &filters);
}

// The element with the smallest key, the earliest on equal keys; each key is computed once.
template <std::ranges::range R, class F> auto GetMin(R&& collection, F filter) {
    return CollectionDetail::BestBy(collection, filter,
                                    [](const auto& key, const auto& best) { return key < best; });
}
template <std::ranges::range R, class F> auto GetMin(R* collection, F filter) {
    using E = std::ranges::range_value_t<R>;
    return collection ? GetMin(*collection, std::move(filter)) : E{};
}

// The element with the largest key, the earliest on equal keys; each key is computed once.
template <std::ranges::range R, class F> auto GetMax(R&& collection, F filter) {
    return CollectionDetail::BestBy(collection, filter,
                                    [](const auto& key, const auto& best) { return best < key; });
}
template <std::ranges::range R, class F> auto GetMax(R* collection, F filter) {
    using E = std::ranges::range_value_t<R>;
    return collection ? GetMax(*collection, std::move(filter)) : E{};
}

// Every element whose key equals the largest key, in input order. An element that raises the best
// key has its key computed a second time.
template <std::ranges::range R, class F> auto GetAllMax(R&& collection, F filter) {
    using E = std::ranges::range_value_t<R>;
    using Key = std::remove_cvref_t<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>>;
    std::vector<E> result;
    std::optional<Key> best;
    for (auto&& element : collection) {
        if (result.empty()) {
            best.emplace(std::invoke(filter, element));
            result.push_back(element);
            continue;
        }
        Key key = std::invoke(filter, element);
        if (key < *best) continue;
        if (*best < key) {
            result.clear();
            best.emplace(std::invoke(filter, element));
        }
        result.push_back(element);
    }
    return result;
}

// True when some element is present (not null).
template <std::ranges::range R> bool HasElements(R&& enumerable) {
    for (auto&& element : enumerable)
        if (CollectionDetail::IsPresent(element)) return true;
    return false;
}
template <std::ranges::range R> bool HasElements(R* enumerable) {
    return enumerable && HasElements(*enumerable);
}

template <std::ranges::sized_range C> bool IsEmpty(const C& array) {
    return std::ranges::size(array) == 0;
}
template <std::ranges::sized_range C> bool IsEmpty(const C* array) {
    return !array || IsEmpty(*array);
}

// True when some element is an instance of `type` (that class, a derived one or an implementation),
// judged by the element's registered run-time class. Null elements never count.
template <std::ranges::range R> bool ContainsType(R&& values, const Utilities::TypeInfo& type) {
    for (auto&& element : values)
        if (const Utilities::TypeInfo* found = CollectionDetail::DynamicType(element))
            if (type.IsAssignableFrom(*found)) return true;
    return false;
}
// The same test against a C++ type, without the catalogue.
template <class T, std::ranges::range R> bool ContainsType(R&& values) {
    using E = std::ranges::range_value_t<R>;
    for (auto&& element : values)
        if (CollectionDetail::CastElement<T>(static_cast<const E&>(element))) return true;
    return false;
}

template <std::ranges::range R, class V> int IndexOf(const R& array, const V& value) {
    int position = 0;
    for (auto&& element : array) {
        if (element == value) return position;
        ++position;
    }
    return -1;
}

// ---- Taking and removing ----

// Removes and returns the first element (with a filter: the first that it accepts). The game's
// queues take their next item this way, so the order of the collection decides what comes next.
template <std::ranges::range C> auto Grab(C& collection) {
    return CollectionDetail::Grab(collection, static_cast<const CollectionDetail::NoPredicate*>(nullptr));
}
template <std::ranges::range C, class F> auto Grab(C& collection, const F& filter) {
    return CollectionDetail::Grab(collection, CollectionDetail::IsGiven(filter) ? &filter : nullptr);
}
template <std::ranges::range C> auto Grab(C* collection) {
    if (!collection) throw NullReferenceError("collection");
    return Grab(*collection);
}
template <std::ranges::range C, class F> auto Grab(C* collection, const F& filter) {
    if (!collection) throw NullReferenceError("collection");
    return Grab(*collection, filter);
}

// For each element to remove, in order, removes the first equal element of the list.
template <std::ranges::range L, std::ranges::range R> void RemoveRange(L& list, const R& elementsToRemove) {
    if constexpr (std::is_same_v<std::remove_cv_t<R>, L>) {
        if (static_cast<const void*>(&elementsToRemove) == static_cast<const void*>(&list)) {
            // Removing a list from itself empties it; walking it while it shrinks would not.
            list.clear();
            return;
        }
    }
    for (auto&& element : elementsToRemove)
        if (auto found = std::ranges::find(list, element); found != std::ranges::end(list)) list.erase(found);
}

// A new dictionary without the pairs that `condition` accepts; the one passed in is not changed.
// `condition` takes the pair, or the key and the value.
template <class K, class V, class H, class P>
OrderedMap<K, V, H> RemoveAll(const OrderedMap<K, V, H>& dictionary, P condition) {
    OrderedMap<K, V, H> kept;
    for (auto& pair : dictionary)
        if (!CollectionDetail::CallOnPair(condition, pair)) kept.Set(pair.first, pair.second);
    return kept;
}
template <class K, class V, class H, class P>
std::optional<OrderedMap<K, V, H>> RemoveAll(const OrderedMap<K, V, H>* dictionary, P condition) {
    if (!dictionary) return std::nullopt;
    return RemoveAll(*dictionary, std::move(condition));
}

// ---- Dictionaries ----

// The value under `key`, or the value-initialised value when the key is absent.
template <class K, class V, class H>
V Get(const OrderedMap<K, V, H>& dictionary, const std::type_identity_t<K>& key) {
    CollectionDetail::CheckKey(key);
    const V* found = dictionary.Find(key);
    return found ? *found : V{};
}

template <class K, class V, class H, class U>
void Set(OrderedMap<K, V, H>& dictionary, const std::type_identity_t<K>& key, U&& value) {
    CollectionDetail::CheckKey(key);
    dictionary.Set(key, V(std::forward<U>(value)));
}

// The first key, in walking order, whose stored value is present and equal to `value`.
template <class K, class V, class H, class U> K GetKey(const OrderedMap<K, V, H>& source, const U& value) {
    for (auto& pair : source)
        if (CollectionDetail::IsPresent(pair.second) && pair.second == value) return pair.first;
    return K{};
}

// Adds or replaces each pair in order; a later pair with an equal key wins.
template <class K, class V, class H, std::ranges::range R>
void AddPairs(OrderedMap<K, V, H>& dictionary, const R& source) {
    for (auto&& pair : source) {
        CollectionDetail::CheckKey(pair.first);
        dictionary.Set(pair.first, pair.second);
    }
}

template <std::ranges::range R> auto ToDictionary(const R& collection) {
    using Pair = std::ranges::range_value_t<R>;
    using K = std::remove_cvref_t<decltype(std::declval<Pair>().first)>;
    using V = std::remove_cvref_t<decltype(std::declval<Pair>().second)>;
    OrderedMap<K, V> dictionary;
    AddPairs(dictionary, collection);
    return dictionary;
}

// Each element stored under its key; a later element with an equal key replaces the earlier one.
template <std::ranges::range R, class F> auto ToDictionaryKey(R&& collection, F getKey) {
    using E = std::ranges::range_value_t<R>;
    using K = std::remove_cvref_t<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>>;
    OrderedMap<K, E> dictionary;
    for (auto&& element : collection) {
        K key = std::invoke(getKey, element);
        CollectionDetail::CheckKey(key);
        dictionary.Set(key, element);
    }
    return dictionary;
}

// Each element is a key stored with its computed value; a repeated key keeps the value computed last.
template <std::ranges::range R, class F> auto ToDictionaryValue(R&& collection, F getValue) {
    using K = std::ranges::range_value_t<R>;
    using V = std::remove_cvref_t<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>>;
    OrderedMap<K, V> dictionary;
    for (auto&& element : collection) {
        CollectionDetail::CheckKey(element);
        dictionary.Set(element, std::invoke(getValue, element));
    }
    return dictionary;
}

// Clears the dictionary, then adds the pairs. The dictionary object stays the same one.
template <class K, class V, class H, std::ranges::range R>
void Reuse(OrderedMap<K, V, H>& dictionary, R&& elements) {
    dictionary.Clear();
    AddPairs(dictionary, elements);
}

// ---- Lists ----

// Clears the list, then appends the elements. The list object stays the same one, so every holder
// sees the new contents; stored classes refill their list fields this way while reading. A sequence
// that reads this same list therefore sees it empty.
template <std::ranges::range L, std::ranges::range R>
requires(!CollectionDetail::IsOrderedMap<L>::value) void Reuse(L& list, R&& elements) {
    list.clear();
    for (auto&& element : elements)
        list.push_back(element);
}

// Sorts in place, ascending by `valuer`. Equal values keep their order.
template <std::ranges::range L, class F> void Sort(L& list, F valuer) {
    auto less = [&valuer](const auto& a, const auto& b) {
        return std::invoke(valuer, a) < std::invoke(valuer, b);
    };
    if constexpr (std::ranges::random_access_range<L>)
        std::stable_sort(std::ranges::begin(list), std::ranges::end(list), less);
    else
        list.sort(less);
}

// Exchanges two positions; each position is checked before anything changes.
template <std::ranges::sized_range L> void Swap(L& list, int index1, int index2) {
    int count = static_cast<int>(std::ranges::size(list));
    if (index1 < 0 || index1 >= count) throw OutOfRangeError("index1");
    if (index2 < 0 || index2 >= count) throw OutOfRangeError("index2");
    if (index1 == index2) return;
    auto first = std::ranges::begin(list);
    std::ranges::iter_swap(std::ranges::next(first, index1), std::ranges::next(first, index2));
}
template <std::ranges::sized_range L> void Swap(L* list, int index1, int index2) {
    if (!list) throw NullReferenceError("list");
    Swap(*list, index1, index2);
}

// The sequence itself when it is a list with indexed access, otherwise a new vector of its elements
// in walking order.
template <std::ranges::input_range R> decltype(auto) ToCollection(R&& source) {
    if constexpr (std::is_lvalue_reference_v<R> && std::ranges::random_access_range<R> &&
                  std::ranges::sized_range<R>) {
        return (source);
    } else {
        std::vector<std::ranges::range_value_t<R>> copy;
        for (auto&& element : source)
            copy.push_back(element);
        return copy;
    }
}

// What an iterator (MoveNext and Current, such as a Generator) still yields from its position on.
// Afterwards it is asked to rewind (Reset) when it can; a failing rewind is ignored.
template <class It>
requires requires(It& it) {
    it.MoveNext();
    it.Current();
}
auto ToList(It& enumerator) {
    std::vector<std::remove_cvref_t<decltype(enumerator.Current())>> list;
    while (enumerator.MoveNext())
        list.push_back(enumerator.Current());
    if constexpr (requires { enumerator.Reset(); }) {
        try {
            enumerator.Reset();
        } catch (...) {
        }
    }
    return list;
}

} // namespace Kovrel::Extensions::ExtensionsIEnumerator
