/*
 * Builds the catalogue that type discovery reads. RegisterInfo makes one heap-allocated TypeInfo,
 * owned by `types`, and enters its address in the id index, the name index and the module's list;
 * the TypeBuilder it returns then edits that same entry in place. Bases are kept as C++ type ids
 * and turned into descriptions at each query, so a base may be registered after the types derived
 * from it. Nothing here takes a lock.
 */
#include "utility/TypeCatalog.h"

#include "utility/Errors.h"

#include <algorithm>

namespace Kovrel::Utilities {

// Scope and access must both be asked for: Static | Public accepts a public static member, while
// Public alone accepts nothing, because neither scope bit is set.
bool MemberInfo::Matches(MemberFlags flags) const {
    bool scope = isStatic ? HasAny(flags, MemberFlags::Static) : HasAny(flags, MemberFlags::Instance);
    bool access = isPublic ? HasAny(flags, MemberFlags::Public) : HasAny(flags, MemberFlags::NonPublic);
    return scope && access;
}

// Climbs from `other` through its bases, depth first, until it meets this same object. Comparing
// addresses is enough because RegisterInfo refuses a second entry for one C++ type. If D derives
// from B and B from A, A.IsAssignableFrom(D) tries D, then B, then A, and the last one matches.
bool TypeInfo::IsAssignableFrom(const TypeInfo& other) const {
    if (&other == this)
        return true;
    for (const TypeInfo* base : other.BaseTypes())
        if (IsAssignableFrom(*base))
            return true;
    return false;
}

// Looks the stored ids up in the application's catalogue. A base that is not registered is left
// out, and whatever lies above it cannot be reached through this type.
std::vector<const TypeInfo*> TypeInfo::BaseTypes() const {
    std::vector<const TypeInfo*> found;
    for (auto& base : bases)
        if (const TypeInfo* info = TypeCatalog::Application().Find(base))
            found.push_back(info);
    return found;
}

// The type's own attributes come first, then those of its bases in declared order, so a search for
// the first match prefers the nearest one. The recursion asks Inherited() at each level it climbs.
// A base reached by two paths contributes its attributes twice.
std::vector<std::shared_ptr<Attribute>> TypeInfo::Attributes(bool inherit) const {
    std::vector<std::shared_ptr<Attribute>> all = attributes;
    if (inherit) {
        for (const TypeInfo* base : BaseTypes())
            for (auto& attribute : base->Attributes(true))
                if (attribute->Inherited())
                    all.push_back(attribute);
    }
    return all;
}

bool Module::References(const std::string& moduleName) const {
    return std::find(references.begin(), references.end(), moduleName) != references.end();
}

TypeBuilder& TypeBuilder::Interface() {
    type->isInterface = true;
    // Register gives a factory to any default-constructible Object class, even one that stands for
    // an interface; clearing it makes CanCreate() false.
    type->factory = nullptr;
    return *this;
}

TypeBuilder& TypeBuilder::Abstract() {
    type->isAbstract = true;
    type->factory = nullptr;
    return *this;
}

TypeBuilder& TypeBuilder::With(std::shared_ptr<Attribute> attribute) {
    type->attributes.push_back(std::move(attribute));
    return *this;
}

TypeBuilder& TypeBuilder::Method(MemberInfo method) {
    method.declaringType = type;
    // Growing the vector can move the members already stored, so pointers to them taken earlier do
    // not survive this call.
    type->methods.push_back(std::move(method));
    return *this;
}

TypeBuilder& TypeBuilder::Field(MemberInfo field) {
    field.declaringType = type;
    type->fields.push_back(std::move(field));
    return *this;
}

TypeBuilder& TypeBuilder::Generic(std::string definition, std::vector<const TypeInfo*> arguments) {
    type->genericDefinition = std::move(definition);
    type->genericArguments = std::move(arguments);
    return *this;
}

TypeCatalog& TypeCatalog::Application() {
    static TypeCatalog catalog;
    return catalog;
}

// A known name keeps its module object and its place in the order, and only references it lacks
// are appended.
Module& TypeCatalog::AddModule(const std::string& fullName, std::vector<std::string> references) {
    for (auto& module : modules) {
        if (module->fullName == fullName) {
            for (auto& reference : references)
                if (!module->References(reference))
                    module->references.push_back(reference);
            return *module;
        }
    }
    auto module = std::make_unique<Module>();
    module->fullName = fullName;
    module->references = std::move(references);
    modules.push_back(std::move(module));
    ++generation;
    return *modules.back();
}

const Module* TypeCatalog::FindModule(const std::string& fullName) const {
    for (auto& module : modules)
        if (module->fullName == fullName)
            return module.get();
    return nullptr;
}

// Both duplicate checks run before anything is stored, so a rejected registration leaves the
// catalogue unchanged.
TypeBuilder TypeCatalog::RegisterInfo(Module& module, const std::string& fullName, std::type_index id,
                                      std::vector<std::type_index> bases, bool isAbstract,
                                      std::function<std::shared_ptr<Object>()> factory) {
    if (byName.count(fullName))
        throw InvalidOperationError("The type name " + fullName + " is registered twice");
    if (byId.count(id))
        throw InvalidOperationError("The type " + fullName + " is registered twice (already as " +
                                    byId.at(id)->FullName() + ")");
    auto info = std::make_unique<TypeInfo>();
    info->fullName = fullName;
    // Only the part before a generic argument list names the type itself: the arguments may hold
    // full names with their own '.' and '+'. A nested type keeps its enclosing type's full name
    // before the first '+'; its bare name is what follows the last one.
    std::string head = fullName.substr(0, fullName.find('<'));
    // For "Ns.Outer+Inner<Ns.A>", head is "Ns.Outer+Inner", outer is "Ns.Outer", bare becomes
    // "Inner" and the namespace "Ns".
    std::string outer = head.substr(0, head.find('+'));
    std::string bare = head;
    if (auto plus = head.rfind('+'); plus != std::string::npos)
        bare = head.substr(plus + 1);
    if (auto dot = outer.rfind('.'); dot != std::string::npos) {
        info->nameSpace = outer.substr(0, dot);
        // Without a '+', outer equals head, so the dot's position is valid in both: "Ns.Pair"
        // gives "Pair". A name with no dot keeps an empty namespace.
        if (bare == head)
            bare = head.substr(dot + 1);
    }
    info->name = bare;
    info->module = &module;
    info->id = id;
    info->bases = std::move(bases);
    info->isAbstract = isAbstract;
    info->factory = std::move(factory);
    const TypeInfo* stored = info.get();
    // Moving the unique_ptr does not move the object, so `stored` stays valid here and when the
    // vector grows later.
    types.push_back(std::move(info));
    byId.emplace(id, stored);
    byName.emplace(fullName, stored);
    module.types.push_back(stored);
    ++generation;
    return TypeBuilder(*types.back());
}

// An argument that is itself generic brings its own list: "Ns.Box`1" over Ns.Pair<Ns.A,Ns.B>
// becomes "Ns.Box<Ns.Pair<Ns.A,Ns.B>>". There is no space after the comma, and FindByFullName
// needs the exact text.
std::string TypeCatalog::GenericName(const std::string& definition, const std::vector<const TypeInfo*>& arguments) {
    std::string name = definition.substr(0, definition.find('`')) + "<";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            name += ",";
        name += arguments[i]->FullName();
    }
    return name + ">";
}

const TypeInfo* TypeCatalog::Find(std::type_index id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

const TypeInfo* TypeCatalog::FindByFullName(const std::string& fullName) const {
    auto it = byName.find(fullName);
    return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeCatalog::FindGeneric(const std::string& definition,
                                         const std::vector<const TypeInfo*>& arguments) const {
    // Arguments are compared by address and in order, so a pair of A and B is not a pair of B and
    // A.
    for (auto& type : types)
        if (type->genericDefinition == definition && type->genericArguments == arguments)
            return type.get();
    return nullptr;
}

const TypeInfo& TypeOf(std::type_index id) {
    if (const TypeInfo* info = TypeCatalog::Application().Find(id))
        return *info;
    throw InvalidOperationError(std::string("The type ") + id.name() + " is not registered");
}

} // namespace Kovrel::Utilities
