#include "platform/ListDocument.h"

#include "serialization/Reader.h"
#include "serialization/SerializablePacker.h"
#include "utility/KDebug.h"

namespace Platform {

void ListDocument::ReadItems(const std::string& text, const Wording& wording, const Take& take) {
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::Reader;
    Reader reader(text);
    std::size_t index = 0;
    for (const Reader::Entry& child : reader.Data()->childs) {
        ++index;
        std::string which = wording.item + std::to_string(index);
        if (child.key) {
            Kovrel::KDebug::Log::Error(which + " is a keyed entry \"" + std::string(*child.key) + "\", not " +
                                       wording.keyedIsNot + "; skipped");
            continue;
        }
        std::shared_ptr<ISerializable> item;
        // A block that cannot be read is logged by the reader.
        if (!Reader::Unpack<std::shared_ptr<ISerializable>>(child, {}, item) || !item) {
            Kovrel::KDebug::Log::Error(which + " cannot be read; skipped");
            continue;
        }
        if (!take(item)) {
            std::string type = Kovrel::Serialization::SerializablePacker::TypeNameOf(*item);
            Kovrel::KDebug::Log::Error(which + " is a " + type + ", not " + wording.refusedIsNot +
                                       "; skipped");
        }
    }
}

} // namespace Platform
