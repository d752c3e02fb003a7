#pragma once

#include "utility/Object.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

// The program's own description of its types: modules in the application's order, each module's
// types in the order of its one registration list, their bases (for assignability), attributes
// and marked members, and a factory for the types that can be created by name. C++ has no
// run-time reflection, so every module fills this catalogue from one explicit function; the
// orders that discovery gives are the orders of those lists.
namespace Kovrel::Utilities {

class Module;
class TypeInfo;

// Base of attributes kept as data on types and members. `Inherited` says whether a derived type
// sees the attribute of its base.
class Attribute : public virtual Object {
public:
    virtual bool Inherited() const { return true; }
};

enum class MemberFlags : unsigned {
    None = 0,
    Static = 1,
    Instance = 2,
    Public = 4,
    NonPublic = 8,
};
constexpr MemberFlags operator|(MemberFlags a, MemberFlags b) {
    return static_cast<MemberFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasAny(MemberFlags a, MemberFlags b) { return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0; }

// A method or field of a type, described for discovery by attribute.
struct MemberInfo {
    std::string name;
    bool isStatic = true;
    bool isPublic = true;
    std::vector<std::shared_ptr<Attribute>> attributes;
    // For static methods: the call itself.
    std::function<void()> invoke;
    const TypeInfo* declaringType = nullptr;

    bool Matches(MemberFlags flags) const;
};

class TypeInfo {
public:
    const std::string& FullName() const { return fullName; }
    // The bare name: for a nested type its own name, without the enclosing type.
    const std::string& Name() const { return name; }
    const std::string& Namespace() const { return nameSpace; }
    const Module& GetModule() const { return *module; }
    std::type_index Id() const { return id; }

    bool IsAbstract() const { return isAbstract || isInterface; }
    bool IsInterface() const { return isInterface; }
    bool IsGenericParameter() const { return isGenericParameter; }
    bool IsGeneric() const { return !genericArguments.empty(); }
    // For a constructed generic type: its definition's name with the count ("N`2") and arguments.
    const std::string& GenericDefinition() const { return genericDefinition; }
    const std::vector<const TypeInfo*>& GenericArguments() const { return genericArguments; }

    // True when a value of `other` can be used where this type is expected: the same type, a
    // type derived from it or implementing it.
    bool IsAssignableFrom(const TypeInfo& other) const;
    std::vector<const TypeInfo*> BaseTypes() const;

    // The type's own attributes, and with `inherit` those that its bases pass on.
    std::vector<std::shared_ptr<Attribute>> Attributes(bool inherit) const;
    const std::vector<MemberInfo>& Methods() const { return methods; }
    const std::vector<MemberInfo>& Fields() const { return fields; }

    bool CanCreate() const { return static_cast<bool>(factory); }
    // A new instance made by the type's parameterless construction; none when it has none.
    std::shared_ptr<Object> CreateInstance() const { return factory ? factory() : nullptr; }

private:
    friend class TypeCatalog;
    friend class TypeBuilder;

    std::string fullName;
    std::string name;
    std::string nameSpace;
    const Module* module = nullptr;
    std::type_index id = typeid(void);
    std::vector<std::type_index> bases;
    bool isAbstract = false;
    bool isInterface = false;
    bool isGenericParameter = false;
    std::string genericDefinition;
    std::vector<const TypeInfo*> genericArguments;
    std::vector<std::shared_ptr<Attribute>> attributes;
    std::vector<MemberInfo> methods;
    std::vector<MemberInfo> fields;
    std::function<std::shared_ptr<Object>()> factory;
};

class Module {
public:
    const std::string& FullName() const { return fullName; }
    const std::vector<std::string>& References() const { return references; }
    const std::vector<const TypeInfo*>& Types() const { return types; }
    bool References(const std::string& moduleName) const;

private:
    friend class TypeCatalog;
    std::string fullName;
    std::vector<std::string> references;
    std::vector<const TypeInfo*> types;
};

// Fluent set-up of one registered type.
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type(&type) {}
    TypeBuilder& Interface();
    TypeBuilder& Abstract();
    TypeBuilder& With(std::shared_ptr<Attribute> attribute);
    TypeBuilder& Method(MemberInfo method);
    TypeBuilder& Field(MemberInfo field);
    TypeBuilder& Generic(std::string definition, std::vector<const TypeInfo*> arguments);
    const TypeInfo& Info() const { return *type; }

private:
    TypeInfo* type;
};

class TypeCatalog {
public:
    // The catalogue of the running application.
    static TypeCatalog& Application();

    // Adds a module at the end of the application's order. Adding a name twice returns the
    // module already there, with the references merged.
    Module& AddModule(const std::string& fullName, std::vector<std::string> references = {});
    const Module* FindModule(const std::string& fullName) const;
    const std::vector<std::unique_ptr<Module>>& Modules() const { return modules; }

    // Registers T, declared in `module`, with its direct bases. A full name or a C++ type that is
    // registered twice is a start-up error.
    template <class T, class... Bases> TypeBuilder Register(Module& module, const std::string& fullName) {
        static_assert((std::is_base_of_v<Bases, T> && ...), "a declared base must be a base of the type");
        std::function<std::shared_ptr<Object>()> factory;
        if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
        return RegisterInfo(module, fullName, typeid(T), {std::type_index(typeid(Bases))...},
                            std::is_abstract_v<T>, std::move(factory));
    }

    // Registers a constructed generic type: `definition` names the generic type with its count of
    // type parameters ("Ns.Pair`2"); the full name is the one stored texts use for it
    // ("Ns.Pair<Ns.A,Ns.B>"), built from the arguments' full names.
    template <class T, class... Bases>
    TypeBuilder RegisterGeneric(Module& module, const std::string& definition,
                                std::vector<const TypeInfo*> arguments) {
        std::string fullName = GenericName(definition, arguments);
        return Register<T, Bases...>(module, fullName).Generic(definition, std::move(arguments));
    }
    static std::string GenericName(const std::string& definition, const std::vector<const TypeInfo*>& arguments);

    const TypeInfo* Find(std::type_index id) const;
    template <class T> const TypeInfo* Find() const { return Find(typeid(T)); }
    const TypeInfo* FindByFullName(const std::string& fullName) const;
    // Constructed generic types are found by their definition name ("N`2") and arguments.
    const TypeInfo* FindGeneric(const std::string& definition, const std::vector<const TypeInfo*>& arguments) const;

    // Grows by one whenever a type is added, so that caches built over the catalogue can tell
    // when they are stale.
    unsigned Generation() const { return generation; }

private:
    TypeBuilder RegisterInfo(Module& module, const std::string& fullName, std::type_index id,
                             std::vector<std::type_index> bases, bool isAbstract,
                             std::function<std::shared_ptr<Object>()> factory);

    std::vector<std::unique_ptr<Module>> modules;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::type_index, const TypeInfo*> byId;
    std::map<std::string, const TypeInfo*> byName;
    unsigned generation = 0;
};

// The registered description of T; throws when T was never registered.
template <class T> const TypeInfo& TypeOf();
const TypeInfo& TypeOf(std::type_index id);

// A registered type never leaves the catalogue and keeps its description, so the first answer
// for T stands for good; the board asks for its kinds on every step of a fall.
template <class T> const TypeInfo& TypeOf() {
    static std::atomic<const TypeInfo*> cached{nullptr};
    const TypeInfo* found = cached.load(std::memory_order_acquire);
    if (!found) {
        found = &TypeOf(std::type_index(typeid(T)));
        cached.store(found, std::memory_order_release);
    }
    return *found;
}

} // namespace Kovrel::Utilities
