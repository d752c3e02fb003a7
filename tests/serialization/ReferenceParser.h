#pragma once

#include "serialization/ReaderCore.h"
#include "serialization/TextScan.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reader's parsing rules in their plainest form, for tests and fuzzing to hold the reader
// against: nested parsers fed one character at a time, a block parser handing each character to
// the entry or block it reads, an entry parser to its nested block. Slow, and meant to be. The
// reader must give the very same tree for every text.
namespace PindlewoodTests {

namespace ReferenceDetail {

namespace TextScan = Kovrel::Serialization::TextScan;

// A node that owns its texts and children; freed without recursion, as fuzzed texts nest deep.
struct Entry {
    std::optional<std::string> key;
    std::optional<std::string> value;
    std::vector<Entry> childs;

    Entry() = default;
    Entry(Entry&&) noexcept = default;
    Entry& operator=(Entry&&) noexcept = default;
    ~Entry() {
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
};

class ReferenceParser {
public:
    ReferenceParser() { frames.emplace_back(Kind::Struct); }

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
                    frame.result.key = key.substr(1, TextScan::LastCharacterStart(key) - 1);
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

} // namespace ReferenceDetail

using ReferenceEntry = ReferenceDetail::Entry;

// The tree of the text, and whether its document's block closed.
inline ReferenceEntry ReferenceParse(std::string_view text, bool& closed) {
    ReferenceDetail::ReferenceParser parser;
    std::size_t i = 0;
    while (i < text.size() && !parser.IsComplete()) {
        char32_t c;
        std::size_t n = Kovrel::Serialization::TextScan::Decode(text, i, c);
        // An ill-formed sequence is taken as U+FFFD.
        std::string_view bytes = c == Kovrel::Serialization::TextScan::Replacement
                                     ? Kovrel::Serialization::TextScan::ReplacementBytes
                                     : text.substr(i, n);
        parser.Feed(c, bytes);
        i += n;
    }
    closed = parser.IsComplete();
    return parser.TakeResult();
}

// Empty when the reader's tree equals the reference tree; else the first difference. Walked
// without recursion.
inline std::string TreeDifference(const Kovrel::Serialization::Reader::Entry& actual, const ReferenceEntry& expected) {
    using Kovrel::Serialization::Reader;
    std::vector<std::pair<const Reader::Entry*, const ReferenceEntry*>> pending{{&actual, &expected}};
    auto text = [](const std::optional<std::string>& t) {
        return t ? std::optional<std::string_view>(*t) : std::optional<std::string_view>();
    };
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->key != text(y->key) || x->value != text(y->value) || x->childs.size() != y->childs.size())
            return x->ToString() + " against " + y->key.value_or("<null>") + ": " + y->value.value_or("<null>") +
                   " (+" + std::to_string(y->childs.size()) + ")";
        for (std::size_t i = 0; i < x->childs.size(); ++i)
            pending.emplace_back(&x->childs[i], &y->childs[i]);
    }
    return "";
}

} // namespace PindlewoodTests
