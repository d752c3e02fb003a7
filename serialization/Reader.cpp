#include "serialization/Reader.h"

#include "serialization/ISerializable.h"
#include "serialization/TextScan.h"
#include "utility/Errors.h"

#include <memory>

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

// Parses a document in one pass over its bytes. It follows the nested form of the format exactly
// (block parsers handing characters to entry parsers, which hand them to their nested blocks), but
// keeps that nesting as explicit stacks: the open blocks with the entries finished in each, and
// the entries whose nested block is open. Runs of plain text are copied at once, and a block's
// list of children is reserved at the size of the last block closed at the same depth (siblings
// tend to look alike), so entries are built in place. Nothing recurses, however deep the document.
class DocumentParser {
public:
    explicit DocumentParser(std::string_view text) : text(text) {}

    Entry Run(Reader::DocumentState& state) {
        Entry root;
        std::size_t open = text.find('{');
        // Before the document's block every character but '{' means nothing.
        if (open == std::string_view::npos) {
            state = Reader::DocumentState::NoBlock;
            return root;
        }
        i = open + 1;
        OpenBlock(false);
        const std::size_t n = text.size();
        while (i < n) {
            if (afterNested) {
                // The character after a nested block's closing brace finishes its entry and is
                // used up; a '}' also closes the block around the entry.
                char32_t c;
                std::size_t length = CharacterAt(c);
                blocks.back().childs.push_back(std::move(owners.back()));
                owners.pop_back();
                afterNested = false;
                i += length;
                if (c == U'}' && CloseBlock(root))
                    return Closed(state, root);
                continue;
            }
            auto b = static_cast<unsigned char>(text[i]);
            if (b == '{') {
                // A keyless block (a list item).
                OpenBlock(false);
                ++i;
                continue;
            }
            if (b == '}') {
                ++i;
                if (CloseBlock(root))
                    return Closed(state, root);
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
                break;
            case EntryEnd::Finished:
                continue;
            case EntryEnd::FinishedAndClosed:
                if (CloseBlock(root))
                    return Closed(state, root);
                continue;
            case EntryEnd::Nested:
                OpenBlock(true);
                continue;
            }
            break;
        }
        // The text ended inside the document: the root keeps the entries it had finished;
        // whatever was still open is dropped, with everything nested in it.
        state = Reader::DocumentState::CutOff;
        root.childs = std::move(blocks.front().childs);
        return root;
    }

private:
    enum class EntryEnd { CutOff, Finished, FinishedAndClosed, Nested };
    enum class EntryState { Key, KeyComplete, Value };

    struct Block {
        std::vector<Entry> childs;
        // The nested block of the entry at the top of `owners`; else a keyless block.
        bool ofEntry = false;
    };

    void OpenBlock(bool ofEntry) {
        std::size_t depth = blocks.size();
        Block& block = blocks.emplace_back();
        block.ofEntry = ofEntry;
        if (depth < widths.size())
            block.childs.reserve(widths[depth]);
    }

    static Entry Closed(Reader::DocumentState& state, Entry& root) {
        state = Reader::DocumentState::Closed;
        return std::move(root);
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
    bool CloseBlock(Entry& root) {
        std::size_t depth = blocks.size() - 1;
        bool ofEntry = blocks.back().ofEntry;
        std::vector<Entry> childs = std::move(blocks.back().childs);
        blocks.pop_back();
        if (depth >= widths.size())
            widths.resize(depth + 1);
        widths[depth] = childs.size();
        // A guess far above the truth is given back.
        if (childs.capacity() > 2 * childs.size() + 8)
            childs.shrink_to_fit();
        if (blocks.empty()) {
            root.childs = std::move(childs);
            return true;
        }
        if (ofEntry) {
            owners.back().childs = std::move(childs);
            afterNested = true;
        } else {
            blocks.back().childs.emplace_back().childs = std::move(childs);
        }
        return false;
    }

    // A key ends at ':'; one pair of enclosing quotes is removed (the first character and the
    // last one, whatever it is), and nothing is trimmed.
    std::string KeyText() const {
        std::string_view key = scratch;
        if (key.size() >= 2 && key.front() == '"')
            return std::string(key.substr(1, TextScan::LastCharacterStart(key) - 1));
        return std::string(key);
    }

    // A value is trimmed of white space at both ends, then freed of one pair of enclosing quotes.
    std::string ValueText() const {
        std::string_view value = TextScan::Trim(scratch);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }

    // Reads one entry from i, which holds its first character.
    EntryEnd ParseEntry() {
        scratch.clear();
        std::optional<std::string> key;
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
                    Entry& owner = owners.emplace_back();
                    owner.key = std::move(key);
                    owner.value = ValueText();
                    ++i;
                    return EntryEnd::Nested;
                }
                state = EntryState::Value;
            }
            if (!screenMode && (b == '}' || b == ',')) {
                Entry& entry = blocks.back().childs.emplace_back();
                entry.key = std::move(key);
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
    std::size_t i = 0;
    bool afterNested = false;
    std::vector<Block> blocks;
    // The number of children of the last block closed at each depth.
    std::vector<std::size_t> widths;
    std::vector<Entry> owners;
    std::string scratch;
};

} // namespace

Reader::Entry::~Entry() {
    // Frees the tree level by level: every child list is moved out of its entry before that entry
    // goes, so no destructor call ever nests inside another.
    bool deep = false;
    for (auto& child : childs)
        if (!child.childs.empty()) {
            deep = true;
            break;
        }
    if (!deep)
        return;
    std::vector<std::vector<Entry>> pending;
    pending.push_back(std::move(childs));
    while (!pending.empty()) {
        std::vector<Entry> level = std::move(pending.back());
        pending.pop_back();
        for (auto& child : level)
            if (!child.childs.empty())
                pending.push_back(std::move(child.childs));
    }
}

std::string Reader::Entry::ToString() const {
    return key.value_or("<null>") + ": " + value.value_or("<null>") + " (+" + std::to_string(childs.size()) + ")";
}

std::shared_ptr<Reader::Entry> Reader::Parse(std::string_view text) {
    DocumentState state;
    return Parse(text, state);
}

std::shared_ptr<Reader::Entry> Reader::Parse(std::string_view text, DocumentState& state) {
    return std::make_shared<Entry>(DocumentParser(text).Run(state));
}

Reader::Reader(std::string_view textData) : data(Parse(textData)) {}

Reader::Reader(const char* textData) {
    if (textData == nullptr)
        throw NullReferenceError("textData");
    data = Parse(textData);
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
