#include "utility/ExtensionsOther.h"

#include "utility/Errors.h"

#include <vector>

namespace Kovrel::Extensions::ExtensionsOther {

namespace {

using Utilities::MemberFlags;
using Utilities::MemberInfo;
using Utilities::TypeInfo;

constexpr MemberFlags InstanceMembers = MemberFlags::Instance | MemberFlags::Public | MemberFlags::NonPublic;

// C++ allows several base classes; the chain follows the first one that is a class, as the
// catalogue lists interfaces beside it.
const TypeInfo* BaseOf(const TypeInfo& type) {
    for (const TypeInfo* base : type.BaseTypes())
        if (!base->IsInterface()) return base;
    return nullptr;
}

struct OwnMember {
    const MemberInfo* member;
    MemberKind kind;

    bool Is(MemberKind wanted) const { return wanted == MemberKind::Any || wanted == kind; }
};

// The type's own instance members in its listing order: fields, then methods.
std::vector<OwnMember> OwnMembers(const TypeInfo& type) {
    std::vector<OwnMember> members;
    for (const MemberInfo& field : type.Fields())
        if (field.Matches(InstanceMembers) && field.declaringType == &type)
            members.push_back({&field, MemberKind::Field});
    for (const MemberInfo& method : type.Methods())
        if (method.Matches(InstanceMembers) && method.declaringType == &type)
            members.push_back({&method, MemberKind::Method});
    return members;
}

Generator<const MemberInfo*> WalkMembersDeep(const TypeInfo* type, MemberKind kind) {
    for (; type; type = BaseOf(*type))
        for (const OwnMember& own : OwnMembers(*type))
            if (own.Is(kind)) co_yield own.member;
}

} // namespace

const MemberInfo* GetMemberDeep(const TypeInfo* type, std::string_view name, MemberKind kind) {
    if (!type) throw NullReferenceError("type");
    for (; type; type = BaseOf(*type)) {
        for (const OwnMember& own : OwnMembers(*type)) {
            if (own.member->name != name) continue;
            // Only the first member of that name counts here; when it is of another kind the
            // search goes on in the base.
            if (own.Is(kind)) return own.member;
            break;
        }
    }
    return nullptr;
}

Sequence<const MemberInfo*> GetMembersDeep(const TypeInfo* type, MemberKind kind) {
    return Sequence<const MemberInfo*>([type, kind] { return WalkMembersDeep(type, kind); });
}

} // namespace Kovrel::Extensions::ExtensionsOther
