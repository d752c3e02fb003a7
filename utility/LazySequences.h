#pragma once

#include "utility/Errors.h"
#include "utility/ExtensionsDetail.h"
#include "utility/Generator.h"
#include "utility/Routine.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

// Helpers of the lazy sequences below; not part of their API.
namespace Kovrel::Extensions::LazyDetail {

using SharedDetail::IsGiven;
using SharedDetail::IsOptional;
using SharedDetail::IsSharedPtr;
using SharedDetail::IsStdFunction;
using SharedDetail::IsVariant;
template <class T> struct IsSequence : std::false_type {};
template <class T> struct IsSequence<Sequence<T>> : std::true_type {};

template <class R>
concept Walkable = requires(R& range) {
    std::begin(range);
    std::end(range);
};

template <Walkable R> using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<R&>()))>;

// A source kept for every walk of a lazy sequence. An lvalue is referred to, so the caller keeps it
// alive and the walks see its changes; a temporary is kept by the sequence; a Sequence is copied
// (it is only a recipe); a pointer, raw or shared, may be null, which is a missing source.
template <class R> class Held {
public:
    using Range = R;

    static Held Refer(R* range) {
        Held held;
        held.pointer = range;
        return held;
    }
    static Held Share(std::shared_ptr<R> range) {
        Held held;
        held.pointer = range.get();
        held.kept = std::move(range);
        return held;
    }

    // The source, or a null-reference error naming the argument when it is missing.
    R& Require(const char* argument) const {
        if (!pointer) throw NullReferenceError(argument);
        return *pointer;
    }

private:
    R* pointer = nullptr;
    std::shared_ptr<R> kept;
};

template <class S> auto Hold(S&& source) {
    using D = std::remove_cvref_t<S>;
    if constexpr (std::is_pointer_v<D>) {
        return Held<std::remove_pointer_t<D>>::Refer(source);
    } else if constexpr (IsSharedPtr<D>::value) {
        return Held<typename D::element_type>::Share(source);
    } else if constexpr (IsSequence<D>::value || !std::is_lvalue_reference_v<S>) {
        return Held<D>::Share(std::make_shared<D>(std::forward<S>(source)));
    } else {
        return Held<std::remove_reference_t<S>>::Refer(&source);
    }
}

template <class F> void RequireFunction(const F& f, const char* argument) {
    if (!IsGiven(f)) throw NullReferenceError(argument);
}

// False for the null-like elements: null pointers, empty optionals, empty std::any.
template <class E> bool IsPresent(const E& element) {
    if constexpr (std::is_pointer_v<E> || IsSharedPtr<E>::value)
        return element != nullptr;
    else if constexpr (IsOptional<E>::value || std::is_same_v<E, std::any>)
        return element.has_value();
    else
        return true;
}

// What the elements of a source of E are handed out as when T is asked for: over shared pointers
// a std::shared_ptr<T>, over raw pointers a T*, otherwise T itself.
template <class T, class E> struct CastResultOf { using Type = T; };
template <class T, class E> struct CastResultOf<T, std::shared_ptr<E>> {
    using Type = std::conditional_t<IsSharedPtr<T>::value, T, std::shared_ptr<T>>;
};
template <class T, class E> struct CastResultOf<T, E*> {
    using Type = std::conditional_t<std::is_pointer_v<T>, T, T*>;
};
template <class T, class E> using CastResult = typename CastResultOf<T, E>::Type;

// The element as a Result, when it is one. Objects are tested by their run-time class (a derived
// class or an implementation counts); values inside std::any or std::variant must be exactly a
// Result. A null element is never a Result.
template <class Result, class E> std::optional<Result> TryAs(const E& element) {
    if constexpr (std::is_same_v<E, std::any>) {
        return SharedDetail::AnyAs<Result>(element);
    } else if constexpr (IsVariant<E>::value) {
        return std::visit([](const auto& held) { return TryAs<Result>(held); }, element);
    } else if constexpr (IsSharedPtr<Result>::value && IsSharedPtr<E>::value) {
        if (auto cast = SharedDetail::ObjectAs<typename Result::element_type>(element)) return cast;
        return std::nullopt;
    } else if constexpr (std::is_pointer_v<Result> && std::is_pointer_v<E>) {
        if (auto cast = SharedDetail::ObjectAs<std::remove_pointer_t<Result>>(element)) return cast;
        return std::nullopt;
    } else if constexpr (std::is_same_v<Result, E>) {
        if (!IsPresent(element)) return std::nullopt;
        return element;
    } else {
        return std::nullopt;
    }
}

// The set of keys a DistinctBy walk has seen, by the key type's own equality (and hash, if it has one).
template <class K> class SeenKeys {
public:
    // True when the key is new (it is then remembered).
    bool Add(K key) {
        if constexpr (requires { std::hash<K>()(key); })
            return hashed.insert(std::move(key)).second;
        else if constexpr (std::totally_ordered<K>)
            return ordered.insert(std::move(key)).second;
        else {
            if (std::find(listed.begin(), listed.end(), key) != listed.end()) return false;
            listed.push_back(std::move(key));
            return true;
        }
    }

private:
    std::unordered_set<K> hashed;
    std::set<K> ordered;
    std::vector<K> listed;
};

template <class V, class E> bool Holds(V& values, const E& element) {
    if constexpr (requires { values.contains(element); }) {
        return values.contains(element);
    } else {
        for (auto&& value : values)
            if (value == element) return true;
        return false;
    }
}

template <class Result, class H> Generator<Result> CastWalk(H held) {
    auto& collection = held.Require("collection");
    for (auto&& element : collection)
        if (auto cast = TryAs<Result>(element)) co_yield std::move(*cast);
}

// Depth-first over one (nested) source; its caller keeps `range` alive while the walk runs.
template <class Result, class R> Generator<Result> CollectOver(R* range) {
    for (auto&& element : *range) {
        using E = std::remove_cvref_t<decltype(element)>;
        if (auto found = TryAs<Result>(element)) {
            co_yield std::move(*found);
        } else if constexpr (std::is_same_v<E, std::any>) {
            if (auto* list = std::any_cast<std::vector<std::any>>(&element))
                for (auto&& inner : CollectOver<Result>(list))
                    co_yield std::move(inner);
            else if (auto* sequence = std::any_cast<Sequence<std::any>>(&element))
                for (auto&& inner : CollectOver<Result>(sequence))
                    co_yield std::move(inner);
            else if (auto* typed = std::any_cast<std::vector<Result>>(&element))
                for (auto&& inner : CollectOver<Result>(typed))
                    co_yield std::move(inner);
            else if (auto* typedSequence = std::any_cast<Sequence<Result>>(&element))
                for (auto&& inner : CollectOver<Result>(typedSequence))
                    co_yield std::move(inner);
        } else if constexpr (Walkable<const E>) {
            if constexpr (!std::is_same_v<ElementOf<const E>, E>)
                for (auto&& inner : CollectOver<Result>(&element))
                    co_yield std::move(inner);
        }
    }
}

template <class Result, class H> Generator<Result> CollectWalk(H held) {
    auto& enumerable = held.Require("enumerable");
    for (auto&& element : CollectOver<Result>(&enumerable))
        co_yield std::move(element);
}

template <class T> Generator<T> CollectRoutine(Routine owned, Routine* borrowed) {
    Routine* enumerator = borrowed ? borrowed : &owned;
    if (!*enumerator) throw NullReferenceError("enumerator");
    while (enumerator->MoveNext()) {
        if (enumerator->Current() == Routine::YieldKind::Value) {
            if (auto found = TryAs<T>(enumerator->LastValue())) co_yield std::move(*found);
        } else if (Routine* nested = enumerator->Nested()) {
            for (auto&& inner : CollectRoutine<T>(Routine(), nested))
                co_yield std::move(inner);
        }
    }
}

template <class E, class H, class F> Generator<E> DistinctByWalk(H held, F keySelector) {
    auto& source = held.Require("source");
    using K = std::remove_cvref_t<std::invoke_result_t<F&, const E&>>;
    SeenKeys<K> seen;
    for (auto&& element : source) {
        RequireFunction(keySelector, "keySelector");
        if (seen.Add(std::invoke(keySelector, static_cast<const E&>(element)))) co_yield element;
    }
}

template <class E, class H, class V> Generator<E> ExcludeWalk(H held, V heldValues) {
    auto& enumerable = held.Require("enumerable");
    for (auto&& element : enumerable) {
        // The values are asked again at every step, so changes made during the walk count.
        if (!Holds(heldValues.Require("values"), element)) co_yield element;
    }
}

template <class E, class H, class F> Generator<E> InitializeWalk(H held, F initializer) {
    auto& collection = held.Require("collection");
    for (auto&& source : collection) {
        RequireFunction(initializer, "initializer");
        E element = source;
        std::invoke(initializer, element);
        co_yield std::move(element);
    }
}

template <class E, class H> Generator<E> NotNullWalk(H held) {
    auto& collection = held.Require("collection");
    for (auto&& element : collection)
        if (IsPresent(element)) co_yield element;
}

} // namespace Kovrel::Extensions::LazyDetail

// The lazy sequences of the collection helpers: filters and transforms that do the work of one
// element per step of a walk. Making one only stores its arguments; argument errors and the
// source's own work come at the first step of a walk. Every walk starts again from the source with
// its own state and calls the caller's functions again.
//
// A source (and the `values` of Exclude) is any range: an lvalue is referred to, so it must outlive
// the sequence and changes to it are seen by later steps; a temporary is kept by the sequence; a
// Sequence is copied; a pointer (raw or shared) may be null, which is a missing argument.
namespace Kovrel::Extensions::ExtensionsIEnumerator {

// The elements that are a T, each as a T (over shared pointers a std::shared_ptr<T>, over raw
// pointers a T*, over std::any or std::variant exactly a T); the others are skipped.
template <class T, class S> auto CastIfPossible(S&& collection) {
    auto held = LazyDetail::Hold(std::forward<S>(collection));
    using Result = LazyDetail::CastResult<T, LazyDetail::ElementOf<typename decltype(held)::Range>>;
    return Sequence<Result>([held] { return LazyDetail::CastWalk<Result>(held); });
}

// The T elements of the source and of every sequence nested in it, at any depth, depth first. The
// test for T comes first, so when T is itself a sequence type nested sequences are handed out
// whole. Nested sequences are elements that are ranges, and std::any holding a std::vector or
// Sequence of std::any or of T.
template <class T, class S>
requires(!std::is_same_v<std::remove_cvref_t<S>, Routine>) auto Collect(S&& enumerable) {
    auto held = LazyDetail::Hold(std::forward<S>(enumerable));
    using Result = LazyDetail::CastResult<T, LazyDetail::ElementOf<typename decltype(held)::Range>>;
    return Sequence<Result>([held] { return LazyDetail::CollectWalk<Result>(held); });
}

// The T values that a routine yields from where it stands, with every routine it yields flattened
// in place; other values, waits and pauses are skipped. One walk only; the routine is stepped
// plainly (no waits), and the borrowed form leaves it where the walk stopped.
template <class T> Generator<T> Collect(Routine& enumerator) {
    return LazyDetail::CollectRoutine<T>(Routine(), &enumerator);
}
template <class T> Generator<T> Collect(Routine&& enumerator) {
    return LazyDetail::CollectRoutine<T>(std::move(enumerator), nullptr);
}

// The first element of each distinct key, in source order; each key is computed once.
template <class S, class F> auto DistinctBy(S&& source, F keySelector) {
    auto held = LazyDetail::Hold(std::forward<S>(source));
    using E = LazyDetail::ElementOf<typename decltype(held)::Range>;
    return Sequence<E>([held, keySelector] { return LazyDetail::DistinctByWalk<E>(held, keySelector); });
}

// The elements that `values` holds no equal element for, in order.
template <class S, class V> auto Exclude(S&& enumerable, V&& values) {
    auto held = LazyDetail::Hold(std::forward<S>(enumerable));
    auto heldValues = LazyDetail::Hold(std::forward<V>(values));
    using E = LazyDetail::ElementOf<typename decltype(held)::Range>;
    return Sequence<E>([held, heldValues] { return LazyDetail::ExcludeWalk<E>(held, heldValues); });
}

// Every element in order, each handed out after `initializer` was called on it; elements a walk
// never reaches are never initialized.
template <class S, class F> auto Initialize(S&& collection, F initializer) {
    auto held = LazyDetail::Hold(std::forward<S>(collection));
    using E = LazyDetail::ElementOf<typename decltype(held)::Range>;
    return Sequence<E>([held, initializer] { return LazyDetail::InitializeWalk<E>(held, initializer); });
}

// The elements that are present: not null pointers, empty optionals or empty std::any.
template <class S> auto NotNull(S&& collection) {
    auto held = LazyDetail::Hold(std::forward<S>(collection));
    using E = LazyDetail::ElementOf<typename decltype(held)::Range>;
    return Sequence<E>([held] { return LazyDetail::NotNullWalk<E>(held); });
}

} // namespace Kovrel::Extensions::ExtensionsIEnumerator
