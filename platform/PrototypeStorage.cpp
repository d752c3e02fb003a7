#include "platform/PrototypeStorage.h"

#include "platform/CatalogText.h"
#include "serialization/Reader.h"
#include "serialization/SerializablePacker.h"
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
    loaded = true;
    elements.clear();
    std::string where = CatalogText::DataFolder + "/" + FileName();
    auto text = CatalogText::Read(CatalogText::DataFolder, FileName());
    if (!text) {
        Kovrel::KDebug::Log::Error("Storage \"" + name + "\": the file " + where + " is missing; it has no items");
        return;
    }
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
    Parse(*text);
}

void PrototypeStorageBase::LoadText(const std::string& text) const {
    loaded = true;
    elements.clear();
    if (IsBlank(text)) {
        Kovrel::KDebug::Log::Error("Storage \"" + name + "\": the text is empty; it has no items");
        return;
    }
    Parse(text);
}

void PrototypeStorageBase::Parse(const std::string& text) const {
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::Reader;
    Reader reader(text);
    std::size_t index = 0;
    for (const Reader::Entry& child : reader.Data()->childs) {
        ++index;
        std::string which = "Storage \"" + name + "\": item " + std::to_string(index);
        if (child.key) {
            Kovrel::KDebug::Log::Error(which + " is a keyed entry \"" + *child.key + "\", not a stored object; skipped");
            continue;
        }
        std::shared_ptr<ISerializable> item;
        // A block that cannot be read is logged by the reader.
        if (!Reader::Unpack<std::shared_ptr<ISerializable>>(child, {}, item) || !item) {
            Kovrel::KDebug::Log::Error(which + " cannot be read; skipped");
            continue;
        }
        auto element = std::dynamic_pointer_cast<IStorageElement>(item);
        if (!element || !Accepts(*item)) {
            Kovrel::KDebug::Log::Error(which + " is a " + Kovrel::Serialization::SerializablePacker::TypeNameOf(*item) +
                                       ", not an item of this storage; skipped");
            continue;
        }
        elements.push_back(std::move(element));
    }
    if (elements.empty())
        Kovrel::KDebug::Log::Error("Storage \"" + name + "\" holds no items");
}

} // namespace Platform
