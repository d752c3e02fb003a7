/*
 * Stores entries in a vector of optional places and keeps a hash index from key to place, so
 * lookup goes by key while a walk never depends on hash order. Add, Set and operator[] create
 * entries through Insert, which draws on the list of free places that Remove fills. These three
 * containers must change together: an indexed key has a filled place, and an empty place is on the
 * free list. Iterators walk the places and step past the empty ones.
 */
#pragma once

#include "utility/Errors.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The one map type for everything whose walk order the game can observe. Entries sit in places;
// a new entry takes the most recently freed place, or a new place at the end, and every walk goes
// through the places in order. So walks follow insertion order until something is removed, and
// after removals they follow the reuse rule above, the same on every machine.
namespace Kovrel {

// References and pointers to entries point into the places vector, so a later insertion that grows
// it invalidates them. Look the key up again instead of holding one across an insertion.
template <class K, class V, class Hash = std::hash<K>> class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;

    // Holds a place number rather than a pointer, so it survives growth of the vector. Removing
    // the current entry during a walk is possible too: the next increment moves on from the
    // emptied place.
    template <bool Const> class Iterator {
    public:
        using Owner = std::conditional_t<Const, const OrderedMap, OrderedMap>;
        using iterator_category = std::forward_iterator_tag;
        using value_type = OrderedMap::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        Iterator() = default;
        // Skipping here makes begin() land on the first filled place even when place 0 is empty.
        // For end() the place equals the size, so nothing is skipped.
        Iterator(Owner* owner, std::size_t place) : owner(owner), place(place) { Skip(); }
        reference operator*() const { return *owner->places[place]; }
        pointer operator->() const { return &*owner->places[place]; }
        Iterator& operator++() {
            ++place;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            auto copy = *this;
            ++*this;
            return copy;
        }
        // Only places are compared, so both iterators must come from the same map.
        bool operator==(const Iterator& other) const { return place == other.place; }

    private:
        void Skip() {
            while (place < owner->places.size() && !owner->places[place])
                ++place;
        }
        Owner* owner = nullptr;
        std::size_t place = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    OrderedMap() = default;
    // Goes through Add, so a key listed twice throws.
    OrderedMap(std::initializer_list<std::pair<K, V>> items) {
        for (auto& item : items)
            Add(item.first, item.second);
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, places.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, places.size()); }

    // Counted from the index, because places also includes the empty ones.
    std::size_t Count() const { return index.size(); }
    std::size_t size() const { return index.size(); }
    bool Empty() const { return index.empty(); }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    // Adds a new entry; an existing key is an error.
    V& Add(const K& key, V value) {
        if (ContainsKey(key))
            throw InvalidOperationError("An item with the same key has already been added.");
        return Insert(key, std::move(value));
    }

    // Adds the entry or replaces the value of an existing one (the replaced entry keeps its place).
    V& Set(const K& key, V value) {
        if (auto found = index.find(key); found != index.end()) {
            places[found->second]->second = std::move(value);
            return places[found->second]->second;
        }
        return Insert(key, std::move(value));
    }

    // A missing key is inserted with a value-initialised V, so even a plain read through this
    // operator can add an entry. Use Find or At to look without changing the map.
    V& operator[](const K& key) {
        if (auto found = index.find(key); found != index.end())
            return places[found->second]->second;
        return Insert(key, V{});
    }

    V& At(const K& key) {
        auto found = index.find(key);
        if (found == index.end())
            throw OutOfRangeError("The given key was not present in the dictionary.");
        return places[found->second]->second;
    }
    const V& At(const K& key) const { return const_cast<OrderedMap*>(this)->At(key); }

    V* Find(const K& key) {
        // A few places with plain keys (sides, kinds) are looked through faster than hashed.
        if constexpr (std::is_scalar_v<K>) {
            // The limit applies to places, not to live entries. A map that grew to 17 places and
            // was reduced to 2 entries is still hashed, since only Clear lowers the number of
            // places.
            if (places.size() <= ScanLimit) {
                for (auto& place : places)
                    if (place && place->first == key)
                        return &place->second;
                return nullptr;
            }
        }
        auto found = index.find(key);
        return found == index.end() ? nullptr : &places[found->second]->second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    // On a missing key, value is left as it was.
    bool TryGetValue(const K& key, V& value) const {
        if (const V* found = Find(key)) {
            value = *found;
            return true;
        }
        return false;
    }

    bool Remove(const K& key) {
        auto found = index.find(key);
        if (found == index.end())
            return false;
        // The place is copied out first, because erasing from the index invalidates the iterator
        // that holds it.
        std::size_t place = found->second;
        index.erase(found);
        places[place].reset();
        freePlaces.push_back(place);
        return true;
    }

    // The free list has to go along with the places; a number left in it would make Insert write
    // past the end of the emptied vector.
    void Clear() {
        index.clear();
        places.clear();
        freePlaces.clear();
    }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(Count());
        for (auto& entry : *this)
            keys.push_back(entry.first);
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(Count());
        for (auto& entry : *this)
            values.push_back(entry.second);
        return values;
    }

private:
    static constexpr std::size_t ScanLimit = 16;

    V& Insert(const K& key, V value) {
        std::size_t place;
        if (!freePlaces.empty()) {
            // The last freed place is used first. With A, B, C in places 0, 1, 2, removing A and
            // then B leaves the free list as 0, 1; adding D takes place 1 and E takes place 0, so
            // a walk gives E, D, C.
            place = freePlaces.back();
            freePlaces.pop_back();
            // The pair is built anew in its place, since its const key rules out assigning to it.
            places[place].emplace(key, std::move(value));
        } else {
            place = places.size();
            places.emplace_back(std::in_place, key, std::move(value));
        }
        index.emplace(key, place);
        return places[place]->second;
    }

    std::vector<std::optional<value_type>> places;
    std::vector<std::size_t> freePlaces;
    std::unordered_map<K, std::size_t, Hash> index;
};

} // namespace Kovrel
