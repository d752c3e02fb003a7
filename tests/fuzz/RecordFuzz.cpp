// A typed stored record, the level record: whatever reads as a level writes a text that reads
// back into a level, and from the second writing on the text stays the same. (The first may
// still change: a level keeps in memory what it does not store, such as a second description
// of one cell, which its layers may name.)

#include "board/Level.h"
#include "serialization/Serializator.h"
#include "tests/fuzz/FuzzTarget.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kovrel::Serialization::Serializator;
    using KMatchThree::Core::Level;
    PindlewoodFuzz::SetUpOnce();
    std::shared_ptr<Level> level;
    try {
        level = Serializator::FromTextData<Level>(PindlewoodFuzz::Text(data, size));
    } catch (const std::exception&) {
        // A document of another class: the typed read says so to its caller.
        return 0;
    }
    if (!level)
        return 0;
    auto again = Serializator::FromTextData<Level>(Serializator::ToTextData(*level));
    PindlewoodFuzz::Require(again != nullptr, "a written level reads back");
    std::string written = Serializator::ToTextData(*again);
    auto third = Serializator::FromTextData<Level>(written);
    PindlewoodFuzz::Require(third != nullptr, "a written level reads back");
    PindlewoodFuzz::Require(Serializator::ToTextData(*third) == written, "a written level reads back the same");
    return 0;
}
