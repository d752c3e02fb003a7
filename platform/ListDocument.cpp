/*
 * Parses a list document and passes its objects one by one to a callback. How the text ended is
 * logged first, then each child of the root is unpacked and offered, and a problem with one costs
 * only that item.
 */
#include "platform/ListDocument.h"

#include "serialization/DocumentScope.h"
#include "serialization/Reader.h"
#include "serialization/SerializablePacker.h"
#include "utility/KDebug.h"

namespace Platform {

// The returned state tells only how the text ended; skipped or refused items do not change it.
Kovrel::Serialization::Reader::DocumentState ListDocument::ReadItems(const std::string& text, const Wording& wording,
                                                                    const Take& take) {
    using Kovrel::Serialization::DocumentScope;
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::Reader;
    Reader::DocumentState state;
    auto root = Reader::Parse(text, state);
    // None of these states returns early: the loop below runs over whatever the root holds, which
    // after a cut is the finished items.
    if (state == Reader::DocumentState::NoBlock)
        Kovrel::KDebug::Log::Error(wording.document + " holds no document (no '{'); it has no items");
    else if (state == Reader::DocumentState::TooManyEntries)
        Kovrel::KDebug::Log::Error(wording.document + " " + Reader::TooManyEntriesReason() + "; it has no items");
    else if (state == Reader::DocumentState::CutOff)
        Kovrel::KDebug::Log::Error(wording.document +
                                   " is cut off: its document never closes; the items finished before the cut are kept");
    DocumentScope scope(wording.document);
    std::size_t index = 0;
    for (const Reader::Entry& child : root->childs) {
        // Counted before the checks, so a skipped entry uses up a number too: after a keyed second
        // entry the next block is still item 3.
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
    return state;
}

} // namespace Platform
