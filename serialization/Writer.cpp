/*
 * Appends the braces, separators and escaped text of nested blocks to one string owned by the
 * caller. Construction opens a block, BeginEntry separates its entries and Dispose or the
 * destructor closes it. Since nested writers share the buffer, a sub-writer must be closed before
 * its parent writes again, and the buffer must outlive them all.
 */
#include "serialization/Writer.h"

namespace Kovrel::Serialization {

Writer::Writer(std::string& builder, int currentTabulation) : builder(&builder), tabulationValue(" ") {
    // A document writer (depth 0) keeps the single space as its separator until it is closed.
    SetTabulationSize(currentTabulation + 1);
    // A currentTabulation of 0 gives depth 1, so the block opens with '{', a newline and one tab.
    if (tabulationSize >= 1)
        this->builder->push_back('{');
    this->builder->append(tabulationValue);
}

Writer::Writer(Writer&& other) noexcept
    : comma(other.comma), disposed(other.disposed), builder(other.builder), tabulationSize(other.tabulationSize),
      tabulationValue(std::move(other.tabulationValue)) {
    // Both writers point at the same buffer; marking the source as disposed keeps its destructor
    // from closing the block a second time.
    other.disposed = true;
}

Writer::~Writer() { Dispose(); }

void Writer::SetTabulationSize(int value) {
    if (value == tabulationSize)
        return;
    tabulationSize = value;
    RebuildTabulation();
}

void Writer::RebuildTabulation() {
    tabulationValue.assign(1, '\n');
    if (tabulationSize > 0)
        tabulationValue.append(static_cast<std::size_t>(tabulationSize), '\t');
}

Writer Writer::Subwriter() { return Writer(*builder, tabulationSize); }

void Writer::BeginEntry() {
    // The constructor has already written the separator before the first entry, so none is added
    // until `comma` is set.
    if (comma) {
        builder->push_back(',');
        builder->append(tabulationValue);
    }
}

// A null pointer becomes an empty optional, which keeps it distinct from an empty text.
void Writer::Write(Key key, const char* value) {
    if (value == nullptr)
        Write(key, std::optional<std::string>());
    else
        Write(key, std::string(value));
}

// Both '"' and '\' are escaped, in one pass, so that any text survives a round trip; a text
// without a backslash is written exactly as before.
void Writer::AppendEscaped(std::string_view text) {
    // `from` is the start of the run not yet copied, so unescaped stretches are appended whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\\') {
            builder->append(text.substr(from, i - from));
            builder->push_back('\\');
            builder->push_back(c);
            from = i + 1;
        }
    }
    builder->append(text.substr(from));
}

void Writer::AddScreened(std::string_view value) {
    builder->push_back('"');
    AppendEscaped(value);
    builder->push_back('"');
}

// All pieces share one pair of quotes; an empty list writes nothing, while a single empty piece
// still writes the quotes.
void Writer::AddScreenedFew(std::initializer_list<std::string_view> values) {
    if (values.size() == 0)
        return;
    builder->push_back('"');
    for (auto value : values)
        AppendEscaped(value);
    builder->push_back('"');
}

void Writer::Dispose() {
    if (disposed)
        return;
    disposed = true;
    // Stepping back one level first lines the brace up with the parent's entries: depth 2 closes
    // with a newline, one tab and '}'. A document writer drops to -1 and adds only a newline,
    // which ToTextData avoids by copying the text beforehand.
    SetTabulationSize(tabulationSize - 1);
    builder->append(tabulationValue);
    if (tabulationSize >= 0)
        builder->push_back('}');
}

} // namespace Kovrel::Serialization
