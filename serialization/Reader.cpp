#include "serialization/Reader.h"

#include "serialization/ISerializable.h"
#include "serialization/TextScan.h"
#include "utility/Errors.h"

#include <memory>

namespace Kovrel::Serialization {

namespace {

using Entry = Reader::Entry;

// The document is parsed by nested parsers, one per open block and one per entry being read: a
// block parser ("struct") hands each character to the parser of the entry or block it is reading,
// and an entry parser to the parser of its nested block. Characters only ever reach the innermost
// parser, so the parsers live on an explicit stack and each character goes straight to the top;
// when the top parser completes, its parent takes its result (and a '}' that ended an entry also
// closes the block around it). This gives every rule of the nested form with constant work per
// character and no recursion, however deep the document.
class DocumentParser {
public:
    DocumentParser() { frames.emplace_back(Kind::Struct); }

    bool IsComplete() const { return frames.front().structState == StructState::Complete; }
    // The root entry: the entries of the document's block that were finished.
    Entry TakeResult() { return std::move(frames.front().result); }

    void Feed(char32_t c, std::string_view bytes) {
        if (IsComplete())
            return;
        bool done = FeedTop(c, bytes);
        while (done && frames.size() > 1) {
            Frame& child = frames.back();
            Frame& parent = frames[frames.size() - 2];
            if (parent.kind == Kind::Struct) {
                bool wasEntry = child.kind == Kind::Entry;
                parent.result.childs.push_back(std::move(child.result));
                frames.pop_back();
                // The '}' that ended an entry also closes this block.
                done = c == U'}' && wasEntry ? FeedTop(c, bytes) : false;
            } else {
                // A closed nested block: the character after it finishes the entry.
                parent.nestedChilds = std::move(child.result.childs);
                frames.pop_back();
                done = false;
            }
        }
    }

private:
    enum class Kind : unsigned char { Struct, Entry };
    enum class StructState : unsigned char { Close = 0, Open = 1, Complete = 2 };
    enum class EntryState : unsigned char { Key = 0, KeyComplete = 1, Value = 2, Complete = 3 };

    struct Frame {
        explicit Frame(Kind kind) : kind(kind) {}
        Kind kind;
        StructState structState = StructState::Close;
        EntryState entryState = EntryState::Key;
        bool screenMode = false;
        bool screenPass = false;
        bool hasBuilder = true;
        bool hasNested = false;
        std::string builder;
        std::vector<Entry> nestedChilds;
        Entry result;
    };

    // Feeds the innermost parser; true when it is complete afterwards.
    bool FeedTop(char32_t c, std::string_view bytes) {
        return frames.back().kind == Kind::Struct ? FeedStruct(c, bytes) : FeedEntry(c, bytes);
    }

    bool FeedStruct(char32_t c, std::string_view bytes) {
        Frame& frame = frames.back();
        switch (frame.structState) {
        case StructState::Complete:
            return true;
        case StructState::Close:
            if (c == U'{')
                frame.structState = StructState::Open;
            return false;
        case StructState::Open:
            break;
        }
        if (c == U'{') {
            // A keyless block (a list item); it takes this '{' as its own.
            frames.emplace_back(Kind::Struct);
            frames.back().structState = StructState::Open;
            return false;
        }
        if (c == U'}') {
            frame.structState = StructState::Complete;
            return true;
        }
        if (c == U',' || TextScan::IsWhiteSpace(c))
            return false;
        frames.emplace_back(Kind::Entry);
        return FeedEntry(c, bytes);
    }

    bool FeedEntry(char32_t c, std::string_view bytes) {
        Frame& frame = frames.back();
        if (frame.entryState == EntryState::Complete)
            return true;
        if (frame.hasNested) {
            // Only reached once the nested block is closed: this character is used up.
            CompleteEntry(frame);
            frame.entryState = EntryState::Complete;
            return true;
        }
        if (frame.screenPass) {
            // An escaped character is taken literally; "\\" stands for one backslash.
            frame.builder.append(bytes);
            frame.screenPass = false;
            return false;
        }
        if (c == U'\\') {
            frame.screenPass = true;
            return false;
        }
        if (c == U'"')
            frame.screenMode = !frame.screenMode;

        switch (frame.entryState) {
        case EntryState::Key:
            if (c == U':' && !frame.screenMode) {
                std::string& key = frame.builder;
                if (key.size() >= 2 && key.front() == '"')
                    frame.result.key = key.substr(1, key.size() - 2);
                else
                    frame.result.key = key;
                key.clear();
                frame.entryState = EntryState::KeyComplete;
                return false;
            }
            break;
        case EntryState::KeyComplete:
            if (TextScan::IsWhiteSpace(c))
                return false;
            if (c == U'{') {
                frame.hasNested = true;
                frames.emplace_back(Kind::Struct);
                frames.back().structState = StructState::Open;
                return false;
            }
            frame.entryState = EntryState::Value;
            break;
        case EntryState::Value:
        case EntryState::Complete:
            break;
        }

        if (!frame.screenMode && (c == U'}' || c == U',')) {
            frame.entryState = EntryState::Complete;
            CompleteEntry(frame);
            return true;
        }
        frame.builder.append(bytes);
        return false;
    }

    // The value is the collected text, trimmed, with one pair of enclosing quotes removed.
    static void CompleteEntry(Frame& frame) {
        if (frame.hasBuilder) {
            std::string& text = frame.builder;
            std::string_view trimmed = TextScan::Trim(text);
            std::size_t from = static_cast<std::size_t>(trimmed.data() - text.data());
            std::size_t length = trimmed.size();
            if (length >= 2 && trimmed.front() == '"' && trimmed.back() == '"') {
                from += 1;
                length -= 2;
            }
            text.erase(from + length);
            text.erase(0, from);
            frame.result.value = std::move(text);
            frame.hasBuilder = false;
        }
        if (frame.hasNested)
            frame.result.childs = std::move(frame.nestedChilds);
    }

    std::vector<Frame> frames;
};

} // namespace

std::string Reader::Entry::ToString() const {
    return key.value_or("<null>") + ": " + value.value_or("<null>") + " (+" + std::to_string(childs.size()) + ")";
}

std::shared_ptr<Reader::Entry> Reader::Parse(std::string_view text) {
    DocumentParser parser;
    std::size_t i = 0;
    while (i < text.size() && !parser.IsComplete()) {
        char32_t c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : TextScan::Decode(text, i, c);
        parser.Feed(c, text.substr(i, n));
        i += n;
    }
    return std::make_shared<Entry>(parser.TakeResult());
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
