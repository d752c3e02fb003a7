#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace Kovrel::Utilities {

// An unordered pair of two values: (a, b) equals (b, a) and hashes alike. The match rules keep
// swaps and mix recipes as pairs.
template <class T> class Pair {
public:
    Pair(T pa, T pb) : a(std::move(pa)), b(std::move(pb)) {}

    // b when t equals a, otherwise a (also for a value that is neither).
    const T& GetAnother(const T& t) const { return t == a ? b : a; }
    bool Contains(const T& t) const { return a == t || b == t; }
    bool Equals(const Pair& other) const {
        return (a == other.a && b == other.b) || (a == other.b && b == other.a);
    }
    bool operator==(const Pair& other) const { return Equals(other); }

    // The 32-bit sum of the two values' hashes, so both orders hash alike.
    std::int32_t GetHashCode() const {
        std::uint32_t sum =
            static_cast<std::uint32_t>(std::hash<T>()(a)) + static_cast<std::uint32_t>(std::hash<T>()(b));
        return static_cast<std::int32_t>(sum);
    }

    T a;
    T b;
};

} // namespace Kovrel::Utilities

template <class T> struct std::hash<Kovrel::Utilities::Pair<T>> {
    std::size_t operator()(const Kovrel::Utilities::Pair<T>& pair) const {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(pair.GetHashCode()));
    }
};
