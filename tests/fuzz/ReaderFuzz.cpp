// The keyed text reader: any bytes parse to the same tree as the plainest form of its rules,
// every text in the tree is well-formed UTF-8, and reading the document as a stored object of
// whatever class it names never fails but by a logged error.

#include "serialization/Serializator.h"
#include "serialization/TextScan.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/serialization/ReferenceParser.h"

#include <vector>

namespace {

bool WellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        std::size_t n = Kovrel::Serialization::TextScan::Decode(text, i, c);
        // U+FFFD itself is well-formed; a replaced sequence is not.
        if (c == Kovrel::Serialization::TextScan::Replacement && text.substr(i, n) != "\xEF\xBF\xBD")
            return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kovrel::Serialization::Reader;
    PindlewoodFuzz::SetUpOnce();
    std::string_view text = PindlewoodFuzz::Text(data, size);

    Reader::DocumentState state;
    auto root = Reader::Parse(text, state);
    bool closed = false;
    auto expected = PindlewoodTests::ReferenceParse(text, closed);
    PindlewoodFuzz::Require(PindlewoodTests::TreeDifference(*root, expected).empty(), "the tree of the plain rules");
    PindlewoodFuzz::Require(closed == (state == Reader::DocumentState::Closed), "the document state");

    std::vector<const Reader::Entry*> pending{root.get()};
    while (!pending.empty()) {
        const Reader::Entry* entry = pending.back();
        pending.pop_back();
        PindlewoodFuzz::Require(!entry->key || WellFormed(*entry->key), "well-formed keys");
        PindlewoodFuzz::Require(!entry->value || WellFormed(*entry->value), "well-formed values");
        for (auto& child : entry->childs)
            pending.push_back(&child);
    }

    Reader reader(root);
    if (auto object = reader.ReadSerializable())
        Kovrel::Serialization::Serializator::ToTextData(*object);
    return 0;
}
