#include "serialization/SerializablePacker.h"

#include "serialization/TypeNamePacker.h"
#include "serialization/Writer.h"
#include "utility/Utils.h"

#include <map>
#include <stdexcept>

namespace Kovrel::Serialization {

using Utilities::TypeCatalog;
using Utilities::TypeInfo;
using Utilities::Utils;

namespace {

// The names accepted in "type" entries: full names of the creatable stored classes, the short
// names of the marked ones, and the other names looked up so far with their result (a failed
// lookup is remembered as none, up to a bound). Built from the type catalogue, again whenever it
// has grown.
struct IncomingTypes {
    unsigned generation = ~0u;
    std::map<std::string, const TypeInfo*> names;
    std::size_t unknownNames = 0;

    void Refresh() {
        auto& catalog = TypeCatalog::Application();
        if (generation == catalog.Generation())
            return;
        generation = catalog.Generation();
        names.clear();
        unknownNames = 0;
        const TypeInfo* contract = catalog.Find<ISerializable>();
        if (!contract)
            return;
        std::vector<const TypeInfo*> stored;
        for (const TypeInfo* type : Utils::FindInheritorTypes(*contract, true))
            if (!type->IsAbstract())
                stored.push_back(type);
        for (const TypeInfo* type : stored)
            names[type->FullName()] = type;
        // In discovery order; a later class with the same accepted name replaces an earlier one.
        // The mark does not pass to derived classes, so only a class's own mark counts.
        for (const TypeInfo* type : stored) {
            auto mark = Utils::GetAttribute<SerializeShort>(*type);
            if (!mark)
                continue;
            if (auto as = std::dynamic_pointer_cast<SerializeAs>(mark))
                names[as->key()] = type;
            else
                names[type->Name()] = type;
        }
    }
};

IncomingTypes& Incoming() {
    static IncomingTypes incoming;
    return incoming;
}

} // namespace

SerializeAs::SerializeAs(std::string key) : name(std::move(key)) {
    if (name.empty())
        throw NullReferenceError("key");
}

std::string SerializablePacker::TypeNameOf(const ISerializable& serializable) {
    return TypeNamePacker::PackType(Utilities::TypeOf(typeid(serializable)));
}

void SerializablePacker::PackValue(const ISerializable& serializable, Writer& writer) {
    Writer sub = writer.Subwriter();
    sub.Write("type", TypeNameOf(serializable));
    serializable.Serialize(sub);
}

const TypeInfo* SerializablePacker::FindType(const std::string& key) {
    auto& incoming = Incoming();
    incoming.Refresh();
    if (auto found = incoming.names.find(key); found != incoming.names.end())
        return found->second;
    const TypeInfo* type = TypeNamePacker::UnpackType(key);
    if (type)
        incoming.names[key] = type;
    else if (incoming.unknownNames < UnknownNamesKept) {
        incoming.names[key] = nullptr;
        ++incoming.unknownNames;
    }
    return type;
}

std::size_t SerializablePacker::RememberedUnknownNames() {
    auto& incoming = Incoming();
    incoming.Refresh();
    return incoming.unknownNames;
}

SerializablePacker::NestingGuard::NestingGuard() {
    if (depth >= MaxNesting)
        throw NestingLimitError("Stored objects nest more than " + std::to_string(MaxNesting) +
                                " deep; the object is not read");
    ++depth;
}

const TypeInfo& SerializablePacker::ResolveType(const Reader::Entry& entry) {
    const Reader::Entry* typeEntry = nullptr;
    for (auto& child : entry.childs)
        if (child.key && *child.key == "type") {
            typeEntry = &child;
            break;
        }
    if (!typeEntry || !typeEntry->value || typeEntry->value->empty())
        throw std::runtime_error("'type' parameter is empty or doesn't exist");
    std::string name(*typeEntry->value);
    const TypeInfo* type = FindType(name);
    if (!type)
        throw std::runtime_error("Uknown type for deserialization: " + TypeNamePacker::Shown(name));
    // A name may denote a class that is not a stored class at all.
    const TypeInfo* contract = TypeCatalog::Application().Find<ISerializable>();
    if (contract && !contract->IsAssignableFrom(*type))
        throw InvalidCastError("Specified cast is not valid: " + type->FullName() + " is not a stored class");
    return *type;
}

std::shared_ptr<ISerializable> SerializablePacker::Create(const TypeInfo& type) {
    if (!type.CanCreate())
        throw InvalidOperationError("Cannot create an instance of " + type.FullName() +
                                    ": it has no parameterless construction");
    auto created = std::dynamic_pointer_cast<ISerializable>(type.CreateInstance());
    if (!created)
        throw InvalidCastError("Specified cast is not valid: " + type.FullName() + " is not a stored class");
    return created;
}

std::shared_ptr<ISerializable> SerializablePacker::Prepare(const Reader::Entry& entry) {
    return Create(ResolveType(entry));
}

void SerializablePacker::UnpackValue(const Reader::Entry& entry, ISerializable& prepared) {
    Reader reader(std::shared_ptr<const Reader::Entry>(std::shared_ptr<const Reader::Entry>(), &entry));
    prepared.Deserialize(reader);
}

} // namespace Kovrel::Serialization
