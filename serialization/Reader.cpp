#include "serialization/Reader.h"

#include "serialization/DocumentScope.h"
#include "serialization/ISerializable.h"
#include "serialization/TextScan.h"
#include "utility/Errors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace Kovrel::Serialization {

namespace {

using Entry = Reader::Entry;
using TextScan::Decode;
using TextScan::IsAsciiWhiteSpace;
using TextScan::IsWhiteSpace;
using TextScan::Replacement;
using TextScan::ReplacementBytes;

// Bytes that end a run of plain text inside an entry: the quote and the backslash always, every
// byte of a multi-byte character (it is decoded and checked on its own), and outside quotes the
// characters that end a key or an entry.
struct StopTable {
    bool stops[256] = {};
    constexpr StopTable(std::string_view extra) {
        stops[static_cast<unsigned char>('"')] = true;
        stops[static_cast<unsigned char>('\\')] = true;
        for (int b = 0x80; b < 256; ++b)
            stops[b] = true;
        for (char c : extra)
            stops[static_cast<unsigned char>(c)] = true;
    }
};
constexpr StopTable QuotedStops("");
constexpr StopTable ValueStops(",}");
constexpr StopTable KeyStops(":,}");

// The storage of one parsed document: its root, and in a few large blocks every entry and every
// text of its tree. Nothing in it needs destroying one by one; the blocks go at once.
class Document {
public:
    Entry root;

    // Room for `count` objects of T, aligned for T.
    template <class T> T* Allocate(std::size_t count) {
        std::size_t bytes = count * sizeof(T);
        std::size_t pad = (alignof(T) - reinterpret_cast<std::uintptr_t>(next) % alignof(T)) % alignof(T);
        if (pad + bytes > left) {
            // Blocks grow with the document; an outsized request gets a block of its own.
            std::size_t size = std::max(bytes + alignof(T), blockSize);
            blocks.push_back(std::make_unique<std::byte[]>(size));
            next = blocks.back().get();
            left = size;
            blockSize = std::min<std::size_t>(blockSize * 2, 1 << 20);
            pad = (alignof(T) - reinterpret_cast<std::uintptr_t>(next) % alignof(T)) % alignof(T);
        }
        T* at = reinterpret_cast<T*>(next + pad);
        next += pad + bytes;
        left -= pad + bytes;
        return at;
    }

    std::string_view Keep(std::string_view text) {
        if (text.empty())
            return std::string_view("", 0);
        char* at = Allocate<char>(text.size());
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    std::span<const Entry> Keep(std::span<const Entry> entries) {
        if (entries.empty())
            return {};
        Entry* at = Allocate<Entry>(entries.size());
        std::uninitialized_copy(entries.begin(), entries.end(), at);
        return {at, entries.size()};
    }

private:
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::byte* next = nullptr;
    std::size_t left = 0;
    std::size_t blockSize = 4096;
};
static_assert(std::is_trivially_destructible_v<Entry> && std::is_trivially_copyable_v<Entry>);

// Parses a document in one pass over its bytes. It follows the nested form of the format exactly
// (block parsers handing characters to entry parsers, which hand them to their nested blocks), but
// keeps that nesting as explicit stacks: the entries finished in the open blocks (innermost last)
// with where each block's own begin, and the entries whose nested block is open. Runs of plain
// text are copied at once; when a block closes its children move into the document's storage.
// Nothing recurses, however deep the document. Every entry, list item and block is counted as
// it opens, so the stacks and the storage never hold more than the limit allows.
class DocumentParser {
public:
    DocumentParser(std::string_view text, Document& document, std::size_t maxEntries)
        : text(text), document(document), entriesLeft(maxEntries) {}

    Reader::DocumentState Run() {
        std::size_t open = text.find('{');
        // Before the document's block every character but '{' means nothing.
        if (open == std::string_view::npos)
            return Reader::DocumentState::NoBlock;
        i = open + 1;
        blocks.push_back({0, false});
        const std::size_t n = text.size();
        while (i < n) {
            if (afterNested) {
                // The character after a nested block's closing brace finishes its entry and is
                // used up; a '}' also closes the block around the entry.
                char32_t c;
                std::size_t length = CharacterAt(c);
                finished.push_back(owners.back());
                owners.pop_back();
                afterNested = false;
                i += length;
                if (c == U'}' && CloseBlock())
                    return Reader::DocumentState::Closed;
                continue;
            }
            auto b = static_cast<unsigned char>(text[i]);
            if (b == '{') {
                // A keyless block (a list item).
                if (!Count())
                    return Reader::DocumentState::TooManyEntries;
                blocks.push_back({finished.size(), false});
                ++i;
                continue;
            }
            if (b == '}') {
                ++i;
                if (CloseBlock())
                    return Reader::DocumentState::Closed;
                continue;
            }
            if (b == ',') {
                ++i;
                continue;
            }
            if (std::size_t space = WhiteSpaceAt()) {
                i += space;
                continue;
            }
            switch (ParseEntry()) {
            case EntryEnd::CutOff:
                if (overLimit)
                    return Reader::DocumentState::TooManyEntries;
                break;
            case EntryEnd::Finished:
                continue;
            case EntryEnd::FinishedAndClosed:
                if (CloseBlock())
                    return Reader::DocumentState::Closed;
                continue;
            case EntryEnd::Nested:
                blocks.push_back({finished.size(), true});
                continue;
            }
            break;
        }
        // The text ended inside the document: the root keeps the entries it had finished;
        // whatever was still open is dropped, with everything nested in it.
        std::size_t rootEnd = blocks.size() > 1 ? blocks[1].start : finished.size();
        document.root.childs = document.Keep(std::span<const Entry>(finished.data(), rootEnd));
        return Reader::DocumentState::CutOff;
    }

private:
    enum class EntryEnd { CutOff, Finished, FinishedAndClosed, Nested };
    enum class EntryState { Key, KeyComplete, Value };

    struct Block {
        // Where its children begin in `finished`.
        std::size_t start;
        // The nested block of the entry at the top of `owners`; else a keyless block.
        bool ofEntry;
    };

    // Counts one more entry; false (and the parse ends) when the document may hold no more.
    bool Count() {
        if (entriesLeft == 0) {
            overLimit = true;
            return false;
        }
        --entriesLeft;
        return true;
    }

    // The character at i and its length; an ill-formed sequence is U+FFFD.
    std::size_t CharacterAt(char32_t& c) const {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            c = b;
            return 1;
        }
        return Decode(text, i, c);
    }

    // The length of the white-space character at i; 0 when it is none.
    std::size_t WhiteSpaceAt() const {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80)
            return IsAsciiWhiteSpace(b) ? 1 : 0;
        char32_t c;
        std::size_t length = Decode(text, i, c);
        return IsWhiteSpace(c) ? length : 0;
    }

    // Appends the character at i (U+FFFD for an ill-formed sequence) and steps past it.
    void AppendCharacter() {
        char32_t c;
        std::size_t length = CharacterAt(c);
        if (c == Replacement)
            scratch.append(ReplacementBytes);
        else
            scratch.append(text.data() + i, length);
        i += length;
    }

    // Closes the innermost block; true when that was the document's own block.
    bool CloseBlock() {
        Block block = blocks.back();
        blocks.pop_back();
        std::span<const Entry> childs =
            document.Keep(std::span<const Entry>(finished.data() + block.start, finished.size() - block.start));
        finished.resize(block.start);
        if (blocks.empty()) {
            document.root.childs = childs;
            return true;
        }
        if (block.ofEntry) {
            owners.back().childs = childs;
            afterNested = true;
        } else {
            finished.emplace_back().childs = childs;
        }
        return false;
    }

    // A key ends at ':'; one pair of enclosing quotes is removed (the first character and the
    // last one, whatever it is), and nothing is trimmed.
    std::string_view KeyText() {
        std::string_view key = scratch;
        if (key.size() >= 2 && key.front() == '"')
            key = key.substr(1, TextScan::LastCharacterStart(key) - 1);
        return document.Keep(key);
    }

    // A value is trimmed of white space at both ends, then freed of one pair of enclosing quotes.
    std::string_view ValueText() {
        std::string_view value = TextScan::Trim(scratch);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return document.Keep(value);
    }

    // Reads one entry from i, which holds its first character.
    EntryEnd ParseEntry() {
        scratch.clear();
        std::optional<std::string_view> key;
        bool screenMode = false;
        bool screenPass = false;
        EntryState state = EntryState::Key;
        const std::size_t n = text.size();
        while (i < n) {
            auto b = static_cast<unsigned char>(text[i]);
            if (screenPass) {
                // An escaped character is taken literally; "\\" stands for one backslash.
                AppendCharacter();
                screenPass = false;
                continue;
            }
            if (b == '\\') {
                screenPass = true;
                ++i;
                continue;
            }
            if (b == '"')
                screenMode = !screenMode;
            if (state == EntryState::Key) {
                if (b == ':' && !screenMode) {
                    key = KeyText();
                    scratch.clear();
                    state = EntryState::KeyComplete;
                    ++i;
                    continue;
                }
            } else if (state == EntryState::KeyComplete) {
                if (std::size_t space = WhiteSpaceAt()) {
                    i += space;
                    continue;
                }
                if (b == '{') {
                    if (!Count())
                        return EntryEnd::CutOff;
                    Entry& owner = owners.emplace_back();
                    owner.key = key;
                    owner.value = ValueText();
                    ++i;
                    return EntryEnd::Nested;
                }
                state = EntryState::Value;
            }
            if (!screenMode && (b == '}' || b == ',')) {
                if (!Count())
                    return EntryEnd::CutOff;
                Entry& entry = finished.emplace_back();
                entry.key = key;
                entry.value = ValueText();
                ++i;
                return b == '}' ? EntryEnd::FinishedAndClosed : EntryEnd::Finished;
            }
            if (b >= 0x80) {
                AppendCharacter();
                continue;
            }
            // This character, and the plain run after it, belong to the text.
            const bool* stops = screenMode ? QuotedStops.stops
                                           : (state == EntryState::Key ? KeyStops.stops : ValueStops.stops);
            std::size_t from = i++;
            while (i < n && !stops[static_cast<unsigned char>(text[i])])
                ++i;
            scratch.append(text.data() + from, i - from);
        }
        return EntryEnd::CutOff;
    }

    std::string_view text;
    Document& document;
    std::size_t i = 0;
    bool afterNested = false;
    std::size_t entriesLeft;
    bool overLimit = false;
    std::vector<Block> blocks;
    std::vector<Entry> finished;
    std::vector<Entry> owners;
    std::string scratch;
};

} // namespace

std::string Reader::Entry::ToString() const {
    return std::string(key.value_or("<null>")) + ": " + std::string(value.value_or("<null>")) + " (+" +
           std::to_string(childs.size()) + ")";
}

std::string Reader::TooManyEntriesReason(std::size_t maxEntries) {
    return "holds more than the " + std::to_string(maxEntries) + " entries a document may hold";
}

std::shared_ptr<Reader::Entry> Reader::Parse(std::string_view text) {
    DocumentState state;
    return Parse(text, state);
}

std::shared_ptr<Reader::Entry> Reader::Parse(std::string_view text, DocumentState& state, std::size_t maxEntries) {
    auto document = std::make_shared<Document>();
    state = DocumentParser(text, *document, maxEntries).Run();
    if (state == DocumentState::TooManyEntries) {
        // Nothing of a refused document is kept: what it had built so far goes at once.
        document = std::make_shared<Document>();
    }
    return std::shared_ptr<Entry>(document, &document->root);
}

namespace {

std::shared_ptr<Reader::Entry> ParseLogged(std::string_view text) {
    Reader::DocumentState state;
    auto root = Reader::Parse(text, state);
    if (state == Reader::DocumentState::TooManyEntries)
        DocumentScope::LogError("the text " + Reader::TooManyEntriesReason() + "; it is not read");
    return root;
}

} // namespace

Reader::Reader(std::string_view textData) : data(ParseLogged(textData)) {}

Reader::Reader(const char* textData) {
    if (textData == nullptr)
        throw NullReferenceError("textData");
    data = ParseLogged(textData);
}

const Reader::Entry* Reader::FindEntry(Key key) const {
    if (!data)
        return nullptr;
    for (auto& child : data->childs)
        if (child.key && !key.IsNull() && *child.key == key.View())
            return &child;
    return nullptr;
}

bool Reader::Deserialize(Key key, ISerializable& serializable) const {
    if (key.IsNull())
        throw NullReferenceError("key");
    const Entry* entry = FindEntry(key);
    if (!entry)
        return false;
    Reader reader = Child(*entry);
    serializable.Deserialize(reader);
    return true;
}

std::shared_ptr<ISerializable> Reader::ReadSerializable(const Setup<std::shared_ptr<ISerializable>>& setup) const {
    if (!data)
        return nullptr;
    std::shared_ptr<ISerializable> result;
    if (Unpack<std::shared_ptr<ISerializable>>(*data, setup, result))
        return result;
    return nullptr;
}

} // namespace Kovrel::Serialization
