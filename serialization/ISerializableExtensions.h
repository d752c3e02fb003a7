#pragma once

#include "serialization/Serializator.h"
#include "utility/TypeCatalog.h"

#include <memory>

namespace Kovrel::Serialization {

class ISerializableExtensions {
public:
    // A deep copy of the same runtime class, made by writing the object to text and reading the
    // text into a new object. It holds exactly what Serialize writes and Deserialize reads.
    template <class T> static std::shared_ptr<T> Clone(const std::shared_ptr<T>& serializable) {
        if (!serializable)
            return nullptr;
        const auto& type = Utilities::TypeOf(typeid(*serializable));
        auto copy = std::dynamic_pointer_cast<T>(type.CreateInstance());
        if (!copy)
            throw InvalidCastError("Cannot create a copy of " + type.FullName());
        Serializator::FromTextData(static_cast<ISerializable&>(*copy),
                                   Serializator::ToTextData(static_cast<const ISerializable&>(*serializable)));
        return copy;
    }
};

} // namespace Kovrel::Serialization
