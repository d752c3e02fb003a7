#pragma once

#include "serialization/ISerializable.h"

#include <string>

// The base of what the asset catalogue holds by name: body templates, sprites and sounds. Each
// kind answers its kind name; names are unique within a kind.
namespace Platform {

class Asset : public virtual Kovrel::Serialization::ISerializable {
public:
    std::string name;

    virtual const char* Kind() const = 0;

    // "name".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
