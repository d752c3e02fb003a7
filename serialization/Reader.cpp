#include "serialization/Reader.h"

#include "serialization/ISerializable.h"
#include "serialization/TextScan.h"
#include "utility/Errors.h"

#include <memory>

namespace Kovrel::Serialization {

namespace {

using Entry = Reader::Entry;

// Both parsers are fed one character (one code point, given with its bytes) at a time.
class Parser {
public:
    virtual ~Parser() = default;
    virtual void Feed(char32_t c, std::string_view bytes) = 0;
    virtual void CompleteFeed() = 0;
    virtual bool IsComplete() const = 0;
    virtual Entry& GerResult() = 0;
    virtual bool IsEntryParser() const = 0;
};

class StructParser;

class EntryParser final : public Parser {
public:
    enum class ParserState { Key = 0, KeyComplete = 1, Value = 2, Complete = 3 };

    void Feed(char32_t c, std::string_view bytes) override;
    void CompleteFeed() override;
    bool IsComplete() const override { return state == ParserState::Complete; }
    Entry& GerResult() override { return result; }
    bool IsEntryParser() const override { return true; }

private:
    void Append(char32_t c, std::string_view bytes);

    ParserState state = ParserState::Key;
    Entry result;
    std::string builder;
    bool hasBuilder = true;
    std::unique_ptr<StructParser> childParser;
    bool screenMode = false;
    bool screenPass = false;
};

class StructParser final : public Parser {
public:
    enum class ParserState { Close = 0, Open = 1, Complete = 2 };

    void Feed(char32_t c, std::string_view bytes) override {
        if (state == ParserState::Complete)
            return;
        if (childParser) {
            childParser->Feed(c, bytes);
            if (childParser->IsComplete()) {
                childParser->CompleteFeed();
                bool wasEntry = childParser->IsEntryParser();
                result.childs.push_back(std::move(childParser->GerResult()));
                childParser.reset();
                // The '}' that ended an entry also closes this block.
                if (c == U'}' && wasEntry)
                    Feed(c, bytes);
            }
            return;
        }
        if (state == ParserState::Close) {
            if (c == U'{')
                state = ParserState::Open;
            return;
        }
        if (c == U'{') {
            childParser = std::make_unique<StructParser>();
            childParser->Feed(c, bytes);
        } else if (c == U'}') {
            state = ParserState::Complete;
        } else if (c == U',' || TextScan::IsWhiteSpace(c)) {
            return;
        } else {
            childParser = std::make_unique<EntryParser>();
            childParser->Feed(c, bytes);
        }
    }
    void CompleteFeed() override {}
    bool IsComplete() const override { return state == ParserState::Complete; }
    Entry& GerResult() override { return result; }
    bool IsEntryParser() const override { return false; }

    // Moves the children out of the block (used by the entry that holds it).
    std::vector<Entry> TakeChilds() { return std::move(result.childs); }

private:
    ParserState state = ParserState::Close;
    std::unique_ptr<Parser> childParser;
    Entry result;
};

void EntryParser::Append(char32_t, std::string_view bytes) { builder.append(bytes); }

void EntryParser::Feed(char32_t c, std::string_view bytes) {
    if (state == ParserState::Complete)
        return;
    if (childParser) {
        // The character after a nested block's closing brace finishes the entry.
        if (childParser->IsComplete()) {
            CompleteFeed();
            state = ParserState::Complete;
        } else {
            childParser->Feed(c, bytes);
        }
        return;
    }
    if (screenPass) {
        // An escaped character is taken literally; "\\" stands for one backslash.
        Append(c, bytes);
        screenPass = false;
        return;
    }
    if (c == U'\\') {
        screenPass = true;
        return;
    }
    if (c == U'"')
        screenMode = !screenMode;

    switch (state) {
    case ParserState::Key:
        if (c == U':' && !screenMode) {
            if (builder.size() >= 2 && builder.front() == '"')
                result.key = builder.substr(1, builder.size() - 2);
            else
                result.key = builder;
            builder.clear();
            state = ParserState::KeyComplete;
            return;
        }
        break;
    case ParserState::KeyComplete:
        if (TextScan::IsWhiteSpace(c))
            return;
        if (c == U'{') {
            childParser = std::make_unique<StructParser>();
            childParser->Feed(c, bytes);
            return;
        }
        state = ParserState::Value;
        break;
    case ParserState::Value:
    case ParserState::Complete:
        break;
    }

    if (screenMode) {
        Append(c, bytes);
    } else if (c == U'}' || c == U',') {
        state = ParserState::Complete;
        CompleteFeed();
    } else {
        Append(c, bytes);
    }
}

void EntryParser::CompleteFeed() {
    if (hasBuilder) {
        std::string_view trimmed = TextScan::Trim(builder);
        if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
            trimmed = trimmed.substr(1, trimmed.size() - 2);
        result.value = std::string(trimmed);
        builder.clear();
        builder.shrink_to_fit();
        hasBuilder = false;
    }
    if (childParser) {
        result.childs = childParser->TakeChilds();
        childParser.reset();
    }
}

} // namespace

std::string Reader::Entry::ToString() const {
    return key.value_or("<null>") + ": " + value.value_or("<null>") + " (+" + std::to_string(childs.size()) + ")";
}

std::shared_ptr<Reader::Entry> Reader::Parse(std::string_view text) {
    StructParser parser;
    std::size_t i = 0;
    while (i < text.size() && !parser.IsComplete()) {
        char32_t c;
        std::size_t n = TextScan::Decode(text, i, c);
        parser.Feed(c, text.substr(i, n));
        i += n;
    }
    parser.CompleteFeed();
    return std::make_shared<Entry>(std::move(parser.GerResult()));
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
