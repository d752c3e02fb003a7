#pragma once

#include "utility/Generator.h"
#include "utility/TypeCatalog.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

// Flag-enumeration tests and changes for state flags, and member lookup along a registered type's
// chain of base classes. Stateless; called from the main thread.
namespace Kovrel::Extensions::ExtensionsOther {

// An enumeration whose members are bit masks over a 32-bit integer.
template <class E>
concept FlagEnumeration = std::is_enum_v<E> && sizeof(std::underlying_type_t<E>) == sizeof(std::int32_t);

// True when the two share at least one bit.
template <FlagEnumeration E> constexpr bool OverlapFlag(E value, E mask) {
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(mask)) != 0;
}

// The value with every bit of the mask set; the result need not be a named member.
template <FlagEnumeration E> constexpr E With(E value, E mask) {
    return static_cast<E>(static_cast<std::uint32_t>(value) | static_cast<std::uint32_t>(mask));
}

// The value with every bit of the mask cleared.
template <FlagEnumeration E> constexpr E Without(E value, E mask) {
    return static_cast<E>(static_cast<std::uint32_t>(value) & ~static_cast<std::uint32_t>(mask));
}

// The kinds of member a registered type describes. A type lists its fields first, then its
// methods, each in registration order; Any takes both.
enum class MemberKind { Any, Field, Method };

// The instance member named `name` found nearest to `type` along its base classes (the first
// non-interface base of each type): at each type the first own instance member of that name is
// the result when it is of kind M; otherwise the search moves on to the base. None past the top.
// A missing type is a null-reference error.
const Utilities::MemberInfo* GetMemberDeep(const Utilities::TypeInfo* type, std::string_view name,
                                           MemberKind kind);
template <MemberKind M = MemberKind::Any>
const Utilities::MemberInfo* GetMemberDeep(const Utilities::TypeInfo* type, std::string_view name) {
    return GetMemberDeep(type, name, M);
}

// Lazily: the instance members of kind M that each type of the base chain declares itself, the most
// derived type first. A missing type gives an empty sequence.
Sequence<const Utilities::MemberInfo*> GetMembersDeep(const Utilities::TypeInfo* type, MemberKind kind);
template <MemberKind M = MemberKind::Any>
Sequence<const Utilities::MemberInfo*> GetMembersDeep(const Utilities::TypeInfo* type) {
    return GetMembersDeep(type, M);
}

} // namespace Kovrel::Extensions::ExtensionsOther
