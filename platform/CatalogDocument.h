#pragma once

#include "serialization/ISerializable.h"
#include "serialization/ReaderCore.h"
#include "utility/TypeCatalog.h"

#include <memory>
#include <string>
#include <string_view>

// Opens a document of the data catalogue that holds one stored object (the level catalogue, a
// level file) and checks it before anything is read from it: a file that is missing, cut off,
// without a document, or that holds another class than the one expected is logged once, naming
// the file and the reason, and nothing is read. While the object is filled, every message of the
// read names the file. Main thread only.
namespace Platform {

class CatalogDocument {
public:
    // The parsed root of `text`, which should hold an object of class `expected` (or of a class
    // derived from it); none, logged, when it does not. A document without a "type" entry is
    // taken as it is (the object read from it keeps its own class).
    static std::shared_ptr<const Kovrel::Serialization::Reader::Entry>
    Open(std::string_view text, const Kovrel::Utilities::TypeInfo& expected, const std::string& document);

    // Fills `target` from `text` when Open accepts it for the target's own class; false when not.
    static bool Fill(Kovrel::Serialization::ISerializable& target, std::string_view text, const std::string& document);
    // The same from the catalogue file folder/fileName ("LevelScriptOrdered/LevelsPreview.ks");
    // a missing, refused or unreadable file is logged too.
    static bool FillFromFile(Kovrel::Serialization::ISerializable& target, const std::string& folder,
                             const std::string& fileName);

    // Reads `target` from an opened root, with `document` naming the file in every message.
    static void Read(Kovrel::Serialization::ISerializable& target,
                     const std::shared_ptr<const Kovrel::Serialization::Reader::Entry>& root, const std::string& document);
};

} // namespace Platform
