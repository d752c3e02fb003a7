#pragma once

#include "serialization/ISerializable.h"
#include "serialization/ValuePacker.h"
#include "utility/Errors.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

// Writes and reads stored objects: a block opened by "type" with the class's full name, then the
// entries that the object's Serialize writes. Reading creates the object named by "type" (full
// name, accepted short name, or generic name) and fills it.
namespace Kovrel::Serialization {

class SerializablePacker : public ValuePacker<SerializablePacker> {
public:
    static constexpr const char* Name = "SerializablePacker";
    static constexpr bool Preset = true;
    template <class X> static constexpr bool IsSuitable = std::is_base_of_v<ISerializable, X>;

    static void PackValue(const ISerializable& serializable, Writer& writer);

    // Creates the object that the entry's "type" names. Each read gets an object of its own.
    static std::shared_ptr<ISerializable> Prepare(const Reader::Entry& entry);
    static void UnpackValue(const Reader::Entry& entry, ISerializable& prepared);

    // The class a name denotes (none for an unknown name, remembered as such).
    static const Utilities::TypeInfo* FindType(const std::string& key);

    // A fresh object per read, so a nested read of another stored object (or a set-up callback
    // that reads one) never disturbs the object being filled.
    template <class T> static bool Unpack(const Reader::Entry& entry, const Setup<T>& setup, T& out) {
        using Target = typename SetupTarget<T>::type;
        std::shared_ptr<ISerializable> prepared = Prepare(entry);
        if (setup) {
            auto* target = dynamic_cast<Target*>(prepared.get());
            if (!target)
                throw InvalidCastError("Specified cast is not valid: " + TypeNameOf(*prepared) + " is not a " +
                                       RequestedName<Target>());
            setup(*target);
        }
        UnpackValue(entry, *prepared);
        // An object of another class than the one asked for gives none for a reference and the
        // default for a value record, without a message.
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

    template <class Target> static std::string RequestedName() {
        if (auto* type = Utilities::TypeCatalog::Application().Find<Target>())
            return type->FullName();
        return typeid(Target).name();
    }
};

} // namespace Kovrel::Serialization
