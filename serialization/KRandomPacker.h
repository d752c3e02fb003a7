#pragma once

#include "serialization/ValuePacker.h"

#include <type_traits>
#include <utility>

namespace Kovrel {
class KRandom;
}

// The random generator's stored text: its seed, or its seed, '.', and its last value. The
// generator itself turns itself into that text and back (see KRandom).
namespace Kovrel::Serialization {

struct KRandomPacker : ValuePacker<KRandomPacker> {
    static constexpr const char* Name = "KRandomPacker";
    template <class X> static constexpr bool IsSuitable = std::is_same_v<X, KRandom>;

    template <class R> static void PackValue(const R& random, Writer& writer);

    // A text of three or more parts holds no generator: it reads as null where the field can be
    // null, and as not read where it cannot.
    template <class T> static bool Unpack(const Reader::Entry& entry, const Setup<T>&, T& out) {
        using R = typename Nullable<T>::Inner;
        auto random = R::FromStoredText(TextOf(entry));
        if (!random) {
            if constexpr (Nullable<T>::value)
                out = T{};
            return Nullable<T>::value;
        }
        Nullable<T>::Assign(out, std::move(*random));
        return true;
    }
};

} // namespace Kovrel::Serialization
