#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// What the eager collection operations and the lazy sequences share: the tests of the kinds of
// element and callable they are given, and the one rule by which an element is taken as another
// type. Not part of their API.
namespace Kovrel::Extensions::SharedDetail {

template <class T> struct IsStdFunction : std::false_type {};
template <class R, class... A> struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVariant : std::false_type {};
template <class... T> struct IsVariant<std::variant<T...>> : std::true_type {};

// A callable that may be missing: a null function pointer or an empty std::function.
template <class F> bool IsGiven(const F& f) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || IsStdFunction<F>::value)
        return f != nullptr;
    else
        return true;
}

// The object as a To, tested by its run-time class, so that a derived class or an implementation
// counts; null when it is none (or is null). The cast is static where the classes already convert.
template <class To, class From> To* ObjectAs(From* object) {
    if constexpr (std::is_convertible_v<From*, To*>)
        return static_cast<To*>(object);
    else if constexpr (std::is_polymorphic_v<From>)
        return dynamic_cast<To*>(object);
    else
        return nullptr;
}
template <class To, class From> std::shared_ptr<To> ObjectAs(const std::shared_ptr<From>& object) {
    if constexpr (std::is_convertible_v<From*, To*>)
        return std::shared_ptr<To>(object);
    else if constexpr (std::is_polymorphic_v<From>)
        return std::dynamic_pointer_cast<To>(object);
    else
        return nullptr;
}

// A value held in a std::any is taken only as exactly its own type.
template <class T> std::optional<T> AnyAs(const std::any& held) {
    if (const T* found = std::any_cast<T>(&held))
        return *found;
    return std::nullopt;
}

} // namespace Kovrel::Extensions::SharedDetail
