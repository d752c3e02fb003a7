/*
 * Fills a storage's item list from a list document, either the catalogue file or a text given
 * directly. Load reads only once, Reload always reads again, and both end in Parse, as LoadText
 * does. Each read clears the old items first, so a failed one leaves the storage empty and not
 * with its former items. The methods are const because they change only the mutable cache.
 */
#include "platform/PrototypeStorage.h"

#include "platform/CatalogText.h"
#include "platform/ListDocument.h"
#include "utility/KDebug.h"

namespace Platform {

namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

} // namespace

void PrototypeStorageBase::Load() const {
    if (!loaded)
        Reload();
}

void PrototypeStorageBase::Reload() const {
    // Set before anything can fail, so a missing or bad file is tried and logged once; after that
    // only Reload reads it again.
    loaded = true;
    elements.clear();
    std::string where = CatalogText::DataFolder + "/" + FileName();
    auto text = CatalogText::Read(CatalogText::DataFolder, FileName());
    if (!text) {
        Kovrel::KDebug::Log::Error("Storage \"" + name + "\": the file " + where + " is missing; it has no items");
        return;
    }
    // Runs before the blank check, which must judge the document itself and not its enciphered
    // form.
    if (decoder) {
        auto decoded = decoder(*text);
        if (!decoded) {
            Kovrel::KDebug::Log::Error("Storage \"" + name + "\": the file " + where +
                                       " cannot be deciphered; it has no items");
            return;
        }
        text = std::move(decoded);
    }
    if (IsBlank(*text)) {
        Kovrel::KDebug::Log::Error("Storage \"" + name + "\": the file " + where + " is empty; it has no items");
        return;
    }
    Parse(*text, where);
}

// Takes the text as a plain document, without the decoder, and marks the storage loaded so that a
// later Load does not replace these items with the file's.
void PrototypeStorageBase::LoadText(const std::string& text) const {
    loaded = true;
    elements.clear();
    if (IsBlank(text)) {
        Kovrel::KDebug::Log::Error("Storage \"" + name + "\": the text is empty; it has no items");
        return;
    }
    Parse(text, "The text of storage \"" + name + "\"");
}

void PrototypeStorageBase::Parse(const std::string& text, const std::string& document) const {
    // Returning false refuses the item: it must be a storage element and also pass the derived
    // storage's Accepts. Accepted items keep the order of the document.
    auto take = [&](const std::shared_ptr<Kovrel::Serialization::ISerializable>& item) {
        auto element = std::dynamic_pointer_cast<IStorageElement>(item);
        if (!element || !Accepts(*item))
            return false;
        elements.push_back(std::move(element));
        return true;
    };
    auto state = ListDocument::ReadItems(
        text, {document, "Storage \"" + name + "\": item ", "a stored object", "an item of this storage"}, take);
    // A cut or blockless document has said so already.
    if (elements.empty() && state == Kovrel::Serialization::Reader::DocumentState::Closed)
        Kovrel::KDebug::Log::Error("Storage \"" + name + "\" holds no items");
}

} // namespace Platform
