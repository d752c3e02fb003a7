#pragma once

#include "serialization/ISerializable.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Turns values into document texts and document texts back into stored objects.
namespace Kovrel::Serialization {

class Serializator {
public:
    // The packers of the registry, by name, in registry order.
    static const auto& PackerNames() { return Registry::Names; }
    // The name of the packer that writes and reads T, or empty when none does.
    template <class T> static std::string_view PackerName() {
        if constexpr (HasPacker<T>)
            return PackerFor<T>::Name;
        else
            return {};
    }

    // One space, then the value's text (a stored object's block, a list's block, a quoted scalar).
    template <class T> static std::string ToTextData(const T& value, bool = false) {
        if (Nullable<T>::IsNull(value))
            throw NullReferenceError("obj");
        RefuseUnpackedFloatingPoint<T>();
        std::string builder;
        Writer writer(builder, -1);
        if constexpr (HasPacker<T>)
            PackerFor<T>::Pack(Key(), Nullable<T>::Get(value), writer);
        std::string text = writer.ToString();
        return text;
    }

    static std::string ToRaw(const ISerializable* serializable) {
        return serializable ? ToTextData(*serializable) : std::string();
    }

    // Fills an existing object from a document; the document's "type" is not looked at.
    static void FromTextData(ISerializable& serializable, std::string_view textData) {
        if (textData.empty())
            return;
        Reader reader(textData);
        serializable.Deserialize(reader);
    }

    // Creates the object the document's "type" names and fills it. None for an empty text or an
    // unknown type (logged); an object of another class than S is an invalid-cast error.
    template <class S>
    static std::shared_ptr<S> FromTextData(std::string_view textData, const std::function<void(S&)>& setup = {}) {
        Reader reader(textData);
        Setup<std::shared_ptr<ISerializable>> preset;
        if (setup)
            preset = [&setup](ISerializable& created) {
                if (auto* typed = dynamic_cast<S*>(&created))
                    setup(*typed);
            };
        std::shared_ptr<ISerializable> object = reader.ReadSerializable(preset);
        if (!object)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<S>(object);
        if (!typed)
            throw InvalidCastError("Specified cast is not valid: the document holds a " +
                                   SerializablePacker::TypeNameOf(*object));
        return typed;
    }
};

} // namespace Kovrel::Serialization
