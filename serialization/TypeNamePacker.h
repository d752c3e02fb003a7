#pragma once

#include "utility/TypeCatalog.h"

#include <string>
#include <vector>

// The names of classes in "type" entries: full names ("KMatchThree.Core.SlotInfo"), nested
// classes with '+', constructed generic classes as N<A,B> with the full names of the arguments.
namespace Kovrel::Serialization {

class TypeNamePacker {
public:
    static std::string PackType(const Utilities::TypeInfo& type);
    // The class the name denotes, or none. A generic name whose definition or arguments cannot
    // be found raises an error.
    static const Utilities::TypeInfo* UnpackType(const std::string& key);
    static std::vector<std::string> ParseArgumentNames(const std::string& raw);
    // The name as messages show it: a name longer than a line is cut, with its length given.
    static std::string Shown(const std::string& name);

private:
    static const Utilities::TypeInfo* FindType(const std::string& typeName);
};

} // namespace Kovrel::Serialization
