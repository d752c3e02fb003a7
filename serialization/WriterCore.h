#pragma once

#include "serialization/Key.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Writes one block of a document in the keyed text format. Every writer of a document appends
// to the one text buffer of the document writer; a sub-writer writes a nested block one tab
// deeper and closes it when it is disposed (or goes out of scope). Stored classes only call
// `Write(key, value)`; the packer chosen for the value writes its text.
namespace Kovrel::Serialization {

class Writer {
public:
    // A writer over `builder`. With `currentTabulation` -1 it is a document writer: it writes
    // the document's leading space and no brace.
    Writer(std::string& builder, int currentTabulation);
    Writer(Writer&& other) noexcept;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    Writer& operator=(Writer&&) = delete;
    // Closes the block if it was not closed yet.
    ~Writer();

    int TabulationSize() const { return tabulationSize; }
    void SetTabulationSize(int value);

    // A writer of a nested block, which starts with `{` at once.
    Writer Subwriter();

    // Writes one entry of this block. A null value (an empty optional or pointer) is written as
    // the key and ':' with nothing after; a keyless null as a lone ':'.
    template <class T> void Write(Key key, const T& value);
    void Write(Key key, const char* value);

    void Add(std::string_view text) { builder->append(text); }
    void AddScreened(std::string_view value);
    void AddScreenedFew(std::initializer_list<std::string_view> values);

    // Closes this writer's block; a second call does nothing.
    void Dispose();
    std::string ToString() const { return *builder; }

private:
    void BeginEntry();
    void AppendEscaped(std::string_view text);
    void RebuildTabulation();

    bool comma = false;
    bool disposed = false;
    std::string* builder;
    int tabulationSize = 0;
    std::string tabulationValue;
};

} // namespace Kovrel::Serialization

