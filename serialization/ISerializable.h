#pragma once

#include "utility/Object.h"
#include "utility/TypeCatalog.h"

#include <stdexcept>
#include <string>

// The contract of every stored class: it writes its entries into a writer and reads them back
// from a reader. A stored object is written as a block whose first entry, "type", names its
// class (the name it was registered with in the type catalogue), so it can be created again
// from text by its parameterless construction.
namespace Kovrel::Serialization {

class Writer;
class Reader;

class ISerializable : public virtual Object {
public:
    virtual void Serialize(Writer& writer) const = 0;
    // A key that is missing from the text leaves its field unchanged.
    virtual void Deserialize(Reader& reader) = 0;
};

// Gives a stored class its bare name as a second accepted name on reading. Not inherited.
class SerializeShort : public Utilities::Attribute {
public:
    bool Inherited() const override { return false; }
};

// Gives a stored class `key` as its second accepted name on reading.
class SerializeAs final : public SerializeShort {
public:
    explicit SerializeAs(std::string key);
    const std::string& key() const { return name; }

private:
    std::string name;
};

} // namespace Kovrel::Serialization
