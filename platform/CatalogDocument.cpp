/*
 * Parses a document, checks the class it names against the expected one, and only then lets the
 * target read itself. Open does the checking and Read the filling; Fill joins them, and
 * FillFromFile adds fetching the text. Because every check comes before Read, a refused document
 * leaves the target unchanged.
 */
#include "platform/CatalogDocument.h"

#include "platform/CatalogText.h"
#include "serialization/DocumentScope.h"
#include "serialization/Reader.h"
#include "serialization/SerializablePacker.h"
#include "serialization/TypeNamePacker.h"
#include "utility/KDebug.h"

#include <exception>

namespace Platform {

using Kovrel::KDebug::Log;
using Kovrel::Serialization::Reader;

std::shared_ptr<const Reader::Entry> CatalogDocument::Open(std::string_view text,
                                                           const Kovrel::Utilities::TypeInfo& expected,
                                                           const std::string& document) {
    // Each failed state returns here, before `root` is dereferenced below.
    Reader::DocumentState state;
    auto root = Reader::Parse(text, state);
    if (state == Reader::DocumentState::NoBlock) {
        Log::Error(document + " holds no document; it is not read");
        return nullptr;
    }
    if (state == Reader::DocumentState::TooManyEntries) {
        Log::Error(document + " " + Reader::TooManyEntriesReason() + "; it is not read");
        return nullptr;
    }
    if (state == Reader::DocumentState::CutOff) {
        Log::Error(document + " is cut off: its document never closes; it is not read");
        return nullptr;
    }
    // Looks among the root's direct entries for the first "type"; later ones are not considered.
    for (auto& child : root->childs) {
        if (!child.key || *child.key != "type")
            continue;
        std::string name(child.value.value_or(""));
        // An empty name counts as no type at all, so the document is accepted as it is.
        if (name.empty())
            break;
        const Kovrel::Utilities::TypeInfo* held = nullptr;
        // FindType fails in two ways: it throws on a name it cannot take apart and gives null for
        // one it does not know. Both refuse the document.
        try {
            held = Kovrel::Serialization::SerializablePacker::FindType(name);
        } catch (const std::exception& error) {
            // A malformed generic name, or one whose arguments are unknown.
            Log::Error(document + " holds a class whose name cannot be read (" + error.what() + "); it is not read");
            return nullptr;
        }
        if (!held) {
            Log::Error(document + " holds the unknown class " + Kovrel::Serialization::TypeNamePacker::Shown(name) +
                       ", not a " + expected.FullName() + "; it is not read");
            return nullptr;
        }
        // Derived classes pass: a document may hold a subclass of what was expected.
        if (!expected.IsAssignableFrom(*held)) {
            Log::Error(document + " holds a " + held->FullName() + ", not a " + expected.FullName() +
                       "; it is not read");
            return nullptr;
        }
        break;
    }
    return root;
}

void CatalogDocument::Read(Kovrel::Serialization::ISerializable& target, const std::shared_ptr<const Reader::Entry>& root,
                           const std::string& document) {
    // Must outlive the Deserialize call, as it is what puts the document's name into messages
    // logged during it.
    Kovrel::Serialization::DocumentScope scope(document);
    Reader reader(root);
    target.Deserialize(reader);
}

bool CatalogDocument::Fill(Kovrel::Serialization::ISerializable& target, std::string_view text,
                           const std::string& document) {
    // typeid on the reference gives the object's actual class, not the interface, so the check is
    // as strict as the target itself.
    auto root = Open(text, Kovrel::Utilities::TypeOf(typeid(target)), document);
    if (!root)
        return false;
    Read(target, root, document);
    return true;
}

bool CatalogDocument::FillFromFile(Kovrel::Serialization::ISerializable& target, const std::string& folder,
                                   const std::string& fileName) {
    std::string document = folder + "/" + fileName;
    auto text = CatalogText::ReadRequired(folder, fileName);
    return text && Fill(target, *text, document);
}

} // namespace Platform
