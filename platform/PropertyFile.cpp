/*
 * Turns property documents into maps of named texts and keeps the ones asked for by name in a
 * cache shared by the whole process. Named looks in the cache first, and on a miss reads the
 * catalogue text, parses it with FromText and stores the result. FromText logs what is wrong with
 * a document and returns whatever texts it could gather, so callers get a usable, perhaps empty,
 * object.
 */
#include "platform/PropertyFile.h"

#include "platform/CatalogText.h"
#include "serialization/Reader.h"
#include "utility/KDebug.h"

namespace Platform {

namespace {

// A function-local static is built on first use, so the cache is ready even if another file's
// static initialiser asks for a document.
std::map<std::string, PropertyFile>& Documents() {
    static std::map<std::string, PropertyFile> documents;
    return documents;
}

void Complain(const std::string& source, const std::string& what) {
    Kovrel::KDebug::Log::Error("Properties: " + source + " " + what);
}

} // namespace

PropertyFile PropertyFile::FromText(const std::string& text, const std::string& source) {
    using Kovrel::Serialization::Reader;
    PropertyFile file;
    if (text.size() > MaxDocumentBytes) {
        Complain(source, "holds " + std::to_string(text.size()) + " bytes, more than the " +
                             std::to_string(MaxDocumentBytes) + " a property document may; it is not read");
        return file;
    }
    Reader::DocumentState state;
    auto root = Reader::Parse(text, state);
    if (state == Reader::DocumentState::NoBlock) {
        Complain(source, "holds no document (no '{'); it is not read");
        return file;
    }
    if (state == Reader::DocumentState::TooManyEntries) {
        Complain(source, Reader::TooManyEntriesReason() + "; it is not read");
        return file;
    }
    // Unlike the states above, a cut-off document does not return here: the entries parsed before
    // the cut go through the same loop as those of a whole one.
    if (state == Reader::DocumentState::CutOff)
        Complain(source, "is cut off: its document never closes; the texts finished before the cut are kept");
    Reader reader(std::shared_ptr<const Reader::Entry>(std::move(root)));
    const auto* entries = reader.FindEntry("properties");
    if (!entries) {
        // A cut-off document has been logged already, and the cut may be why the entry is missing.
        if (state == Reader::DocumentState::Closed)
            Complain(source, "has no \"properties\" entry");
        return file;
    }
    std::size_t skipped = 0;
    for (const auto& entry : entries->childs) {
        // Only a leaf with a non-empty key and a value counts; a nested block or an unnamed value
        // is skipped and counted, so that one log line covers them all.
        if (!entry.key || entry.key->empty() || !entry.childs.empty() || !entry.value) {
            ++skipped;
            continue;
        }
        // The first text of a name counts, as the first entry of a key does in every document.
        file.values.emplace(*entry.key, *entry.value);
    }
    if (skipped > 0)
        Complain(source, "has " + std::to_string(skipped) + " entries that are not a named text; they are left out");
    return file;
}

const PropertyFile& PropertyFile::Named(const std::string& name) {
    auto& documents = Documents();
    if (auto found = documents.find(name); found != documents.end())
        return found->second;
    std::string fileName = name + ".ks";
    std::string source = CatalogText::DataFolder + "/" + fileName;
    PropertyFile file;
    if (auto text = CatalogText::Read(CatalogText::DataFolder, fileName))
        file = FromText(*text, source);
    else
        Complain(source, "is missing");
    // A missing or unreadable document is cached as well, so its error is logged once and not on
    // every lookup. The returned reference stays valid until Reset, because std::map does not move
    // its nodes on insertion.
    return documents.emplace(name, std::move(file)).first->second;
}

// Assigns into an existing entry, so references handed out earlier by Named see the new texts.
void PropertyFile::Put(const std::string& name, PropertyFile file) { Documents()[name] = std::move(file); }

void PropertyFile::Reset() { Documents().clear(); }

std::string PropertyFile::Get(const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

} // namespace Platform
