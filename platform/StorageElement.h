#pragma once

#include "platform/StorageMarks.h"
#include "serialization/ISerializable.h"

#include <optional>
#include <string>

// The contract of a prototype storage's items: a stored object with the ID by which the storage
// finds it and the storage marks it carries.
namespace Platform {

class IStorageElement : public virtual Kovrel::Serialization::ISerializable {
public:
    // None for an item without an ID, which no lookup by ID finds.
    virtual std::optional<std::string> GetID() const = 0;
    virtual StorageMarks GetStorageMarks() const = 0;
};

} // namespace Platform
