#pragma once

#include "serialization/ISerializable.h"
#include "serialization/ValuePacker.h"
#include "utility/Errors.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <typeinfo>

// Writes and reads stored objects: a block opened by "type" with the class's full name, then the
// entries that the object's Serialize writes. Reading creates the object named by "type" (full
// name, accepted short name, or generic name) and fills it.
namespace Kovrel::Serialization {

// Stored objects nest deeper than any real body or level ever does (a document of a million
// nested blocks parses fine, but reading each stored object inside another takes stack).
class NestingLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An object left out for being of another class than the one asked for.
struct OtherClass {
    const Utilities::TypeInfo* held = nullptr;
    const Utilities::TypeInfo* wanted = nullptr;
};

class SerializablePacker : public ValuePacker<SerializablePacker> {
public:
    static constexpr const char* Name = "SerializablePacker";
    static constexpr bool Preset = true;
    template <class X> static constexpr bool IsSuitable = std::is_base_of_v<ISerializable, X>;

    // How deep stored objects may nest inside one another; a deeper one fails the whole read of
    // the outermost object with one logged NestingLimitError. Far above any real body or level.
    static constexpr int MaxNesting = 100;
    // How many names that denote no class are remembered; later ones are looked up each time
    // (the lookup takes time linear in the name), so hostile documents cannot grow the registry.
    static constexpr std::size_t UnknownNamesKept = 256;

    static void PackValue(const ISerializable& serializable, Writer& writer);

    // The class that the entry's "type" names; raises "'type' parameter is empty or doesn't
    // exist" and "Uknown type for deserialization: {name}".
    static const Utilities::TypeInfo& ResolveType(const Reader::Entry& entry);
    // Creates the object that the entry's "type" names. Each read gets an object of its own.
    static std::shared_ptr<ISerializable> Prepare(const Reader::Entry& entry);
    static void UnpackValue(const Reader::Entry& entry, ISerializable& prepared);

    // The class a name denotes (none for an unknown name, remembered as such).
    static const Utilities::TypeInfo* FindType(std::string_view key);
    // Whether `type` can be used where `wanted` is expected; remembered per pair.
    static bool IsAssignable(const Utilities::TypeInfo& wanted, const Utilities::TypeInfo& type);
    // How many unknown names the registry remembers now.
    static std::size_t RememberedUnknownNames();

    // How many stored-object reads are under way, one inside the other.
    static int Depth() { return depth; }

    // The class of the last object that a read gave none for because it was of another class
    // than the one asked for, and that class; taken once (lists report what they leave out).
    static OtherClass TakeOtherClass() { return std::exchange(otherClass, OtherClass{}); }

    // A fresh object per read, so a nested read of another stored object (or a set-up callback
    // that reads one) never disturbs the object being filled. The class is checked against the
    // one asked for before anything is created: an object of another class is never made.
    template <class T> static bool Unpack(const Reader::Entry& entry, const Setup<T>& setup, T& out) {
        using Target = typename SetupTarget<T>::type;
        NestingGuard nesting;
        const Utilities::TypeInfo& type = ResolveType(entry);
        const Utilities::TypeInfo* wanted = Catalogued<Target>();
        if (wanted && !IsAssignable(*wanted, type)) {
            if (setup)
                throw InvalidCastError("Specified cast is not valid: " + type.FullName() + " is not a " +
                                       wanted->FullName());
            // An object of another class than the one asked for gives none for a reference and
            // the default for a value record, without a message (a list that leaves it out says so).
            otherClass = {&type, wanted};
            if constexpr (IsSharedPtr<T>::value) {
                out = nullptr;
                return false;
            } else if constexpr (Nullable<T>::value) {
                out.reset();
                return false;
            } else {
                out = T{};
                return true;
            }
        }
        std::shared_ptr<ISerializable> prepared = Create(type);
        if (setup) {
            auto* target = dynamic_cast<Target*>(prepared.get());
            if (!target)
                throw InvalidCastError("Specified cast is not valid: " + TypeNameOf(*prepared) + " is not a " +
                                       RequestedName<Target>());
            setup(*target);
        }
        UnpackValue(entry, *prepared);
        if constexpr (IsSharedPtr<T>::value) {
            out = std::dynamic_pointer_cast<Target>(prepared);
            return out != nullptr;
        } else if constexpr (Nullable<T>::value) {
            auto* typed = dynamic_cast<Target*>(prepared.get());
            if (typed)
                out = *typed;
            else
                out.reset();
            return typed != nullptr;
        } else {
            auto* typed = dynamic_cast<T*>(prepared.get());
            out = typed ? *typed : T{};
            return true;
        }
    }

    static std::string TypeNameOf(const ISerializable& serializable);

private:
    template <class X> struct IsSharedPtr : std::false_type {};
    template <class X> struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};

    struct NestingGuard {
        NestingGuard();
        ~NestingGuard() { --depth; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
    };

    // The catalogue's description of T, asked once it is there (types are never removed).
    template <class T> static const Utilities::TypeInfo* Catalogued() {
        static const Utilities::TypeInfo* known = nullptr;
        if (!known)
            known = Utilities::TypeCatalog::Application().Find<T>();
        return known;
    }

    // A new object of a stored class by its parameterless construction.
    static std::shared_ptr<ISerializable> Create(const Utilities::TypeInfo& type);

    template <class Target> static std::string RequestedName() {
        if (auto* type = Utilities::TypeCatalog::Application().Find<Target>())
            return type->FullName();
        return typeid(Target).name();
    }

    inline static thread_local int depth = 0;
    inline static thread_local OtherClass otherClass;
};

} // namespace Kovrel::Serialization
