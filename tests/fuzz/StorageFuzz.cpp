// The content storage loader: "Data/LevelContent.ks" read into a storage of level content, each
// prototype then written back.

#include "board/LevelContent.h"
#include "platform/PrototypeStorage.h"
#include "serialization/Serializator.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PindlewoodFuzz::SetUpOnce();
    Platform::PrototypeStorage<KMatchThree::Core::LevelContent> storage("Fuzzed");
    storage.LoadText(std::string(PindlewoodFuzz::Text(data, size)));
    for (auto& item : storage.GetItems()) {
        PindlewoodFuzz::Require(item != nullptr, "no null item");
        Kovrel::Serialization::Serializator::ToTextData(*item);
    }
    return 0;
}
