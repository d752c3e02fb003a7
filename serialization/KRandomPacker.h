#pragma once

#include "serialization/ValuePacker.h"

#include <type_traits>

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
    template <class R> static R UnpackValue(const Reader::Entry& entry, std::type_identity<R>) {
        return R::FromStoredText(TextOf(entry));
    }
};

} // namespace Kovrel::Serialization
