#pragma once

#include "utility/Errors.h"
#include "utility/Generator.h"
#include "utility/KRandom.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Random picks from collections and the seeded shuffle. A missing generator means the global one
// (`KRandom::main()`); a key makes the pick or the order repeatable for the same generator seed.
namespace Kovrel::Extensions::ExtensionsIEnumerator {

namespace RandomDetail {

template <class C>
concept Indexable = std::ranges::random_access_range<const C> && std::ranges::sized_range<const C>;

template <class C> using ElementOf = std::ranges::range_value_t<C>;

template <class C> std::vector<ElementOf<C>> ToCollection(const C& collection) {
    std::vector<ElementOf<C>> list;
    for (auto&& element : collection)
        list.push_back(element);
    return list;
}

template <class C> int LastIndex(const C& list) {
    return static_cast<int>(
        std::min<std::size_t>(std::ranges::size(list) - 1, std::numeric_limits<int>::max()));
}

// Every index leaves its place: j is drawn below i, so the order is a single cycle.
inline std::vector<std::size_t> ShuffledOrder(std::size_t n, KRandom& generator) {
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    for (std::size_t i = n; i-- > 1;) {
        int j = generator.Range(
            0, static_cast<int>(std::min<std::size_t>(i - 1, std::numeric_limits<int>::max())));
        std::swap(order[i], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

// A keyed shuffle runs on a child, so the given generator is not advanced.
inline std::shared_ptr<KRandom> ShuffleGenerator(std::shared_ptr<KRandom> random,
                                                 const std::optional<std::string>& key) {
    std::shared_ptr<KRandom> generator = random ? std::move(random) : KRandom::main();
    if (key && !key->empty())
        generator = generator->NewRandom(*key);
    return generator;
}

template <class Source>
Generator<ElementOf<Source>> WalkShuffled(Source source, std::shared_ptr<KRandom> random,
                                          std::optional<std::string> key) {
    if constexpr (Indexable<Source>) {
        std::vector<std::size_t> order =
            ShuffledOrder(std::ranges::size(source), *ShuffleGenerator(random, key));
        for (std::size_t index : order)
            co_yield std::ranges::begin(source)[index];
    } else {
        auto list = ToCollection(source);
        std::vector<std::size_t> order = ShuffledOrder(list.size(), *ShuffleGenerator(random, key));
        for (std::size_t index : order)
            co_yield list[index];
    }
}

// Reads the shared list at every step, so changes made between steps are seen; a list that has
// shrunk below an index of the order is an error, not a read past its end.
template <class C>
Generator<ElementOf<C>> WalkShuffledShared(std::shared_ptr<C> source, std::shared_ptr<KRandom> random,
                                           std::optional<std::string> key) {
    if (!source)
        co_return;
    if constexpr (Indexable<C>) {
        std::vector<std::size_t> order =
            ShuffledOrder(std::ranges::size(*source), *ShuffleGenerator(random, key));
        for (std::size_t index : order) {
            if (index >= std::ranges::size(*source))
                throw OutOfRangeError("Index was out of range: the shuffled list has lost elements");
            co_yield std::ranges::begin(*source)[index];
        }
    } else {
        auto list = ToCollection(*source);
        std::vector<std::size_t> order = ShuffledOrder(list.size(), *ShuffleGenerator(random, key));
        for (std::size_t index : order)
            co_yield list[index];
    }
}

} // namespace RandomDetail

// An element picked with the generator's integer Range over the indices (with the key); the
// default value for an empty collection, which makes no draw.
template <std::ranges::input_range C>
RandomDetail::ElementOf<C> GetRandom(const C& collection, KRandom* random = nullptr, KRandom::Key key = {}) {
    KRandom& generator = random ? *random : *KRandom::main();
    if constexpr (RandomDetail::Indexable<C>) {
        if (std::ranges::size(collection) == 0)
            return {};
        return std::ranges::begin(collection)[generator.Range(0, RandomDetail::LastIndex(collection), key)];
    } else {
        auto list = RandomDetail::ToCollection(collection);
        if (list.empty())
            return {};
        return list[static_cast<std::size_t>(generator.Range(0, RandomDetail::LastIndex(list), key))];
    }
}
// No collection: the default value.
template <std::ranges::input_range C>
RandomDetail::ElementOf<C> GetRandom(const C* collection, KRandom* random = nullptr, KRandom::Key key = {}) {
    if (!collection)
        return {};
    return GetRandom(*collection, random, key);
}

// Picks as GetRandom and removes the first element equal to the pick from the collection.
template <std::ranges::input_range C>
RandomDetail::ElementOf<C> GrabRandom(C& collection, KRandom* random = nullptr, KRandom::Key key = {}) {
    if (std::ranges::empty(collection))
        return {};
    RandomDetail::ElementOf<C> picked = GetRandom(std::as_const(collection), random, key);
    auto found = std::ranges::find(collection, picked);
    if (found != std::ranges::end(collection))
        collection.erase(found);
    return picked;
}
// No collection: a null-reference error naming "collection".
template <std::ranges::input_range C>
RandomDetail::ElementOf<C> GrabRandom(C* collection, KRandom* random = nullptr, KRandom::Key key = {}) {
    if (!collection)
        throw NullReferenceError("collection");
    return GrabRandom(*collection, random, key);
}

// `length` characters of letters and digits, one unkeyed draw of `random` each.
inline std::string GenerateKey(KRandom* random, int length) {
    static constexpr std::string_view Alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    if (length <= 0)
        return {};
    if (!random)
        throw NullReferenceError("random");
    std::string key;
    key.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        key.push_back(
            Alphabet[static_cast<std::size_t>(random->Range(0, static_cast<int>(Alphabet.size()) - 1))]);
    return key;
}

// The source's elements in a seeded order in which every element leaves its place. Lazy: nothing
// is drawn until the first step, and every walk draws its order again (an unkeyed shuffle gives a
// new order each time, a keyed one the same order). The source is the walk's own copy.
template <std::ranges::input_range Source>
Sequence<RandomDetail::ElementOf<Source>> Shuffle(Source source, std::shared_ptr<KRandom> random = nullptr,
                                                  KRandom::Key key = {}) {
    return Sequence<RandomDetail::ElementOf<Source>>(
        [source = std::move(source), random = std::move(random), key = key.Copy()] {
            return RandomDetail::WalkShuffled<Source>(source, random, key);
        });
}
// A shared list is read live at each step; no list gives an empty sequence.
template <std::ranges::input_range C>
Sequence<RandomDetail::ElementOf<C>>
Shuffle(std::shared_ptr<C> source, std::shared_ptr<KRandom> random = nullptr, KRandom::Key key = {}) {
    return Sequence<RandomDetail::ElementOf<C>>(
        [source = std::move(source), random = std::move(random), key = key.Copy()] {
            return RandomDetail::WalkShuffledShared<C>(source, random, key);
        });
}

} // namespace Kovrel::Extensions::ExtensionsIEnumerator
