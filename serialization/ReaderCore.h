#pragma once

#include "serialization/Key.h"
#include "utility/Generator.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Parses a document of the keyed text format into a tree of entries and reads typed values from
// it. Parsing never rejects a text; typed reads never throw for bad data (a value that cannot be
// read becomes the default of its kind and the error goes to the log hub). The one error a read
// raises is a null key.
namespace Kovrel::Serialization {

class ISerializable;

// What a set-up callback receives: the object a read has just created, before its fields are read.
template <class T> struct SetupTarget {
    using type = T;
};
template <class U> struct SetupTarget<std::shared_ptr<U>> {
    using type = U;
};
template <class U> struct SetupTarget<std::optional<U>> {
    using type = U;
};
template <class T> using Setup = std::function<void(typename SetupTarget<T>::type&)>;

class Reader {
public:
    // One node of a parsed document. A keyless item has no key; a keyed entry without a value
    // (`"k":`) has the empty value; a keyless block and the root have no value. The nodes and the
    // texts of a tree live in storage that belongs to the parsed document as a whole: every reader
    // made from it keeps it alive, and it is freed at once, so a tree nested a million blocks deep
    // frees like a flat one.
    struct Entry {
        std::optional<std::string_view> key;
        std::optional<std::string_view> value;
        // The children in text order.
        std::span<const Entry> childs;

        bool IsEmpty() const { return childs.empty() && (!value || value->empty()); }
        std::string ToString() const;
    };

    // How a parsed text ended: its document's block closed, the text ended inside it (a cut
    // file: the entries finished before the cut are kept), it held no block at all, or it held
    // more than the entries a document may (nothing of it is kept).
    enum class DocumentState { Closed, CutOff, NoBlock, TooManyEntries };

    // The entries (keyed entries, list items and blocks) one document may hold. Far above any
    // real file of the game (the largest shipped one holds a few thousand); a document of more
    // is refused instead of filling the memory (an entry takes 64 bytes while it is parsed).
    static constexpr std::size_t MaxEntries = 2'000'000;
    // Why such a document is refused: "holds more than the 2000000 entries a document may hold".
    static std::string TooManyEntriesReason(std::size_t maxEntries = MaxEntries);

    // Parses the text. A null text is a null-reference error. A text of more than MaxEntries
    // entries gives an empty tree, logged (through the innermost document scope).
    explicit Reader(std::string_view textData);
    explicit Reader(const char* textData);
    explicit Reader(const std::string& textData) : Reader(std::string_view(textData)) {}
    // A reader over an entry of a tree that `entry` keeps alive.
    explicit Reader(std::shared_ptr<const Entry> entry) : data(std::move(entry)) {}

    static std::shared_ptr<Entry> Parse(std::string_view text);
    // As the constructor, but nothing is logged: `state` says how the text ended, and a caller
    // names the document in what it reports. `maxEntries` is MaxEntries but in tests.
    static std::shared_ptr<Entry> Parse(std::string_view text, DocumentState& state,
                                        std::size_t maxEntries = MaxEntries);

    const std::shared_ptr<const Entry>& Data() const { return data; }
    // A reader over a child entry, sharing this reader's tree.
    Reader Child(const Entry& entry) const { return Reader(std::shared_ptr<const Entry>(data, &entry)); }

    // Reads the first child with the key into `value`. Missing key: false, value unchanged. Empty
    // entry: true, the default. Unreadable: false, the default, the error logged.
    template <class T> bool Read(Key key, T& value, const Setup<T>& setup = {});
    template <class T> T Read(Key key, const Setup<T>& setup = {}) {
        T value{};
        Read(key, value, setup);
        return value;
    }

    // The children of the keyed block, each read as a T; children that fail are skipped. Lazy:
    // nothing is read (and a null key is not reported) until the sequence is first stepped.
    template <class T> Sequence<T> ReadCollection(Key key, const Setup<T>& setup = {}) const;
    template <class T>
    Sequence<std::pair<std::optional<std::string>, T>> ReadDictionary(Key key, const Setup<T>& setup = {}) const;

    // This reader's own entry read as a stored object of the class its "type" child names.
    std::shared_ptr<ISerializable> ReadSerializable(const Setup<std::shared_ptr<ISerializable>>& setup = {}) const;

    // Fills an existing object from the first child with the key; false when there is none.
    bool Deserialize(Key key, ISerializable& serializable) const;

    const Entry* FindEntry(Key key) const;

    // Reads one entry as a T through the packer of T (the step shared by every typed read).
    template <class T> static bool Unpack(const Entry& entry, const Setup<T>& setup, T& t);

    void Dispose() {}

private:
    std::shared_ptr<const Entry> data;
};

} // namespace Kovrel::Serialization

