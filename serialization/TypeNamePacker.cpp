#include "serialization/TypeNamePacker.h"

#include "utility/Errors.h"

#include <stdexcept>

namespace Kovrel::Serialization {

using Utilities::TypeCatalog;
using Utilities::TypeInfo;

std::string TypeNamePacker::PackType(const TypeInfo& type) {
    if (!type.IsGeneric())
        return type.FullName();
    const std::string& definition = type.GenericDefinition();
    std::string name = definition.substr(0, definition.find('`'));
    std::string text = name + "<";
    bool first = true;
    for (const TypeInfo* argument : type.GenericArguments()) {
        if (!first)
            text += ",";
        first = false;
        text += PackType(*argument);
    }
    return text + ">";
}

std::vector<std::string> TypeNamePacker::ParseArgumentNames(const std::string& raw) {
    std::vector<std::string> names;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        bool last = i + 1 == raw.size();
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
            if (depth == 0) {
                current.push_back(c);
                names.push_back(current);
                current.clear();
                // The comma after a closed argument is skipped.
                if (i + 1 < raw.size() && raw[i + 1] == ',')
                    ++i;
                continue;
            }
        } else if (c == ',' && depth == 0) {
            names.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
        if (last) {
            names.push_back(current);
            current.clear();
        }
    }
    return names;
}

const TypeInfo* TypeNamePacker::UnpackType(const std::string& key) {
    auto open = key.find('<');
    if (open == std::string::npos)
        return FindType(key);
    std::string baseName = key.substr(0, open);
    std::string argumentText = key.size() > open + 1 ? key.substr(open + 1, key.size() - open - 2) : std::string();
    std::vector<const TypeInfo*> arguments;
    for (auto& name : ParseArgumentNames(argumentText)) {
        const TypeInfo* argument = UnpackType(name);
        if (!argument)
            throw std::runtime_error("Could not find the generic argument type " + name + " of " + key);
        arguments.push_back(argument);
    }
    if (arguments.empty())
        return UnpackType(baseName);
    std::string definition = baseName + "`" + std::to_string(arguments.size());
    const TypeInfo* constructed = TypeCatalog::Application().FindGeneric(definition, arguments);
    if (!constructed)
        throw std::runtime_error("Could not find the generic type " + definition + " for " + key);
    return constructed;
}

const TypeInfo* TypeNamePacker::FindType(const std::string& typeName) {
    return TypeCatalog::Application().FindByFullName(typeName);
}

} // namespace Kovrel::Serialization
