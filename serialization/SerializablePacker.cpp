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
    // Looked up by view, so that a read allocates no text for the name.
    std::map<std::string, const TypeInfo*, std::less<>> names;
    // Whether a class is assignable to another, by the pair, as reads ask it again and again.
    std::map<std::pair<const TypeInfo*, const TypeInfo*>, bool> assignable;
    // The last name found: the items of a list mostly name one class.
    std::string lastName;
    const TypeInfo* lastType = nullptr;
    std::size_t unknownNames = 0;

    void Refresh() {
        auto& catalog = TypeCatalog::Application();
        if (generation == catalog.Generation())
            return;
        generation = catalog.Generation();
        names.clear();
        assignable.clear();
        lastName.clear();
        lastType = nullptr;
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

const TypeInfo* SerializablePacker::FindType(std::string_view key) {
    auto& incoming = Incoming();
    incoming.Refresh();
    if (incoming.lastType && key == incoming.lastName)
        return incoming.lastType;
    if (auto found = incoming.names.find(key); found != incoming.names.end()) {
        if (found->second) {
            incoming.lastName = found->first;
            incoming.lastType = found->second;
        }
        return found->second;
    }
    std::string name(key);
    const TypeInfo* type = TypeNamePacker::UnpackType(name);
    if (type)
        incoming.names.emplace(std::move(name), type);
    else if (incoming.unknownNames < UnknownNamesKept) {
        incoming.names.emplace(std::move(name), nullptr);
        ++incoming.unknownNames;
    }
    return type;
}

bool SerializablePacker::IsAssignable(const TypeInfo& wanted, const TypeInfo& type) {
    if (&wanted == &type)
        return true;
    auto& incoming = Incoming();
    incoming.Refresh();
    auto [at, added] = incoming.assignable.try_emplace({&wanted, &type}, false);
    if (added)
        at->second = wanted.IsAssignableFrom(type);
    return at->second;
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
    const TypeInfo* type = FindType(*typeEntry->value);
    if (!type)
        throw std::runtime_error("Uknown type for deserialization: " + TypeNamePacker::Shown(std::string(*typeEntry->value)));
    // A name may denote a class that is not a stored class at all.
    const TypeInfo* contract = Catalogued<ISerializable>();
    if (contract && !IsAssignable(*contract, *type))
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
