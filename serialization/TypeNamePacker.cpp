/*
 * Translates between catalogue types and the class names that documents store. Packing walks a
 * generic type's arguments recursively, while unpacking scans the text once and asks the
 * application-wide TypeCatalog for each class as its name completes. A plain name that the
 * catalogue lacks gives null, but a missing argument or a malformed generic name throws, with the
 * name shortened for the message. No state is kept between calls, so results depend only on the
 * text and on what is registered at that moment.
 */
#include "serialization/TypeNamePacker.h"

#include "utility/Errors.h"

#include <stdexcept>
#include <string_view>

namespace Kovrel::Serialization {

using Utilities::TypeCatalog;
using Utilities::TypeInfo;

// For a definition N`2 with arguments A and B this gives "N<A,B>"; an argument that is itself
// generic is expanded by the same call.
std::string TypeNamePacker::PackType(const TypeInfo& type) {
    if (!type.IsGeneric())
        return type.FullName();
    const std::string& definition = type.GenericDefinition();
    // Without a backtick, find answers npos and substr keeps the whole definition name.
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

std::string TypeNamePacker::Shown(const std::string& name) {
    constexpr std::size_t shown = 160;
    if (name.size() <= shown)
        return name;
    // Backs up while the first dropped byte is a UTF-8 continuation byte, so the cut never splits
    // a character; name[cut] exists because the name is longer than the limit.
    std::size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + "... (" + std::to_string(name.size()) + " bytes)";
}

// Splits at commas outside angle brackets: "A,B<C,D>,E" gives "A", "B<C,D>" and "E", because the
// comma inside the brackets is met at depth 1. An empty text gives an empty list.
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
                // The '>' is already stored with its argument; falling through would start the
                // next name with it.
                continue;
            }
        } else if (c == ',' && depth == 0) {
            names.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
        // The final plain name has no comma after it, so the end of the text stores it.
        if (last) {
            names.push_back(current);
            current.clear();
        }
    }
    return names;
}

// A generic name is read in one pass, with a stack of the generic classes still open, and each
// one is resolved as soon as its closing '>' is read (innermost first), so the time and memory
// that a name takes grow with its length alone, however deeply it nests.
const TypeInfo* TypeNamePacker::UnpackType(const std::string& key) {
    // Without '<' the whole text is one plain name, and a failed lookup is answered with null
    // instead of an error.
    if (key.find('<') == std::string::npos)
        return FindType(key);
    // The base is a view into the key, which outlives the stack; the arguments are already
    // resolved, in written order.
    struct Open {
        std::string_view base;
        std::vector<const TypeInfo*> arguments;
    };
    auto malformed = [&key]() {
        return std::runtime_error("The type name " + Shown(key) + " is not a well-formed generic name");
    };
    std::vector<Open> open;
    std::string_view text = key;
    std::size_t nameStart = 0;
    // The class the last '>' closed, waiting for the ',' or '>' after it.
    const TypeInfo* closed = nullptr;
    const TypeInfo* result = nullptr;
    // In "P<Q<A>,B>" the two '<' open P and Q, the first '>' resolves Q`1 into `closed`, the ','
    // hands it to P, and the last '>' adds B and resolves P`2.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '<' && c != ',' && c != '>')
            continue;
        if (result)
            throw malformed();
        std::string_view name = text.substr(nameStart, i - nameStart);
        nameStart = i + 1;
        if (c == '<') {
            // A '<' needs a name directly before it, and a class just closed must be followed by
            // ',' or '>'.
            if (closed || name.empty())
                throw malformed();
            open.push_back({name, {}});
            continue;
        }
        if (open.empty())
            throw malformed();
        Open& top = open.back();
        // The argument that this ',' or '>' ends.
        if (closed) {
            // Text between a closing '>' and the next separator, as in "P<Q<A>x>", belongs to no
            // argument.
            if (!name.empty())
                throw malformed();
            top.arguments.push_back(closed);
            closed = nullptr;
        } else if (!name.empty()) {
            const TypeInfo* argument = FindType(std::string(name));
            if (!argument)
                throw std::runtime_error("Could not find the generic argument type " + Shown(std::string(name)) + " of " +
                                         Shown(key));
            top.arguments.push_back(argument);
        } else if (c == ',' || !top.arguments.empty()) {
            // Only "N<>" may leave an argument empty; "N<,A>" and "N<A,>" both end here.
            throw malformed();
        }
        if (c == ',')
            continue;
        const TypeInfo* type;
        if (top.arguments.empty()) {
            // An empty argument list names the base class alone.
            type = FindType(std::string(top.base));
        } else {
            // The argument count is part of the definition's name, so "P<A,B>" looks up "P`2" and
            // one base name can serve several counts.
            std::string definition = std::string(top.base) + "`" + std::to_string(top.arguments.size());
            type = TypeCatalog::Application().FindGeneric(definition, top.arguments);
            if (!type)
                throw std::runtime_error("Could not find the generic type " + Shown(definition) + " for " + Shown(key));
        }
        open.pop_back();
        if (open.empty()) {
            // The outermost '>' must be the last character, so "P<A>x" is refused.
            if (i + 1 != text.size())
                throw malformed();
            result = type;
            if (!result)
                return nullptr;
        } else {
            if (!type)
                throw std::runtime_error("Could not find the generic argument type " + Shown(std::string(top.base)) +
                                         " of " + Shown(key));
            closed = type;
        }
    }
    // The text ran out with a class still open, as in "P<A".
    if (!result)
        throw malformed();
    return result;
}

const TypeInfo* TypeNamePacker::FindType(const std::string& typeName) {
    return TypeCatalog::Application().FindByFullName(typeName);
}

} // namespace Kovrel::Serialization
