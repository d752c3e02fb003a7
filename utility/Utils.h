#pragma once

#include "utility/Errors.h"
#include "utility/Generator.h"
#include "utility/TypeCatalog.h"

#include <memory>
#include <utility>

// Discovery over the type catalogue: which types implement an interface or derive from a base,
// which attribute a type carries, which members carry an attribute; and the main-thread check.
namespace Kovrel::Utilities {

class Utils {
public:
    static void SetMainThread();
    static bool IsMainThread();

    // Without `wholeApplication` the context type's own module; with it every module of the
    // application, in order, that is that module or references it directly.
    static Sequence<const Module*> GetAllRelatedAssembies(const TypeInfo& contextType, bool wholeApplication);
    static Sequence<const TypeInfo*> GetAllTypes(const TypeInfo& contextType, bool wholeApplication);
    static Sequence<const TypeInfo*> FindInheritorTypes(const TypeInfo& type, bool exclude,
                                                        bool wholeApplication = true);
    template <class T> static Sequence<const TypeInfo*> FindInheritorTypes(bool exclude, bool wholeApplication = true) {
        return FindInheritorTypes(TypeOf<T>(), exclude, wholeApplication);
    }
    static bool IsInstanceReadyType(const TypeInfo* type);

    template <class A> static std::shared_ptr<A> GetAttribute(const TypeInfo& type) {
        for (auto& attribute : type.Attributes(true))
            if (auto typed = std::dynamic_pointer_cast<A>(attribute))
                return typed;
        return nullptr;
    }

    template <class A> using MemberWithAttribute = std::pair<const MemberInfo*, std::shared_ptr<A>>;

    template <class A> static Sequence<MemberWithAttribute<A>> GetAllMethodsWithAttribute(MemberFlags flags) {
        return GetAllMembersWithAttribute<A>([](const TypeInfo& t) -> const std::vector<MemberInfo>& { return t.Methods(); },
                                             flags);
    }
    template <class A> static Sequence<MemberWithAttribute<A>> GetAllFieldsWithAttribute(MemberFlags flags) {
        return GetAllMembersWithAttribute<A>([](const TypeInfo& t) -> const std::vector<MemberInfo>& { return t.Fields(); },
                                             flags);
    }

    // A new instance of `type` by its parameterless construction, as a T; none when it is not a
    // T. A type that cannot be created that way is an error of the caller.
    template <class T> static std::shared_ptr<T> Emit(const TypeInfo& type) {
        if (!type.CanCreate())
            throw InvalidOperationError("No parameterless constructor defined for type " + type.FullName());
        return std::dynamic_pointer_cast<T>(type.CreateInstance());
    }

    template <class T> static Sequence<T> ForEachValues(std::vector<T> values) {
        return Sequence<T>([values = std::move(values)] { return WalkValues(values); });
    }

private:
    template <class T> static Generator<T> WalkValues(std::vector<T> values) {
        for (auto& value : values)
            co_yield value;
    }

    template <class A, class Get>
    static Generator<MemberWithAttribute<A>> WalkMembers(const TypeInfo* attributeType, Get getMembers, MemberFlags flags) {
        for (const Module* module : GetAllRelatedAssembies(*attributeType, true))
            for (const TypeInfo* type : module->Types())
                for (const MemberInfo& member : getMembers(*type)) {
                    if (!member.Matches(flags))
                        continue;
                    for (auto& attribute : member.attributes)
                        if (auto typed = std::dynamic_pointer_cast<A>(attribute)) {
                            co_yield MemberWithAttribute<A>{&member, typed};
                            break;
                        }
                }
    }

    template <class A, class Get>
    static Sequence<MemberWithAttribute<A>> GetAllMembersWithAttribute(Get getMembers, MemberFlags flags) {
        const TypeInfo* attributeType = &TypeOf<A>();
        return Sequence<MemberWithAttribute<A>>(
            [attributeType, getMembers, flags] { return WalkMembers<A>(attributeType, getMembers, flags); });
    }
};

} // namespace Kovrel::Utilities
