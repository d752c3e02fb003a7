// The body template loader: a document of "Bodies/" read into an asset catalogue; every body is
// then made live, its clips sampled from start to end, and destroyed.

#include "platform/AssetCatalog.h"
#include "platform/Clip.h"
#include "platform/ClipLibrary.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PindlewoodFuzz::SetUpOnce();
    Platform::AssetCatalog catalog;
    catalog.LoadText(std::string(PindlewoodFuzz::Text(data, size)), "Bodies/Fuzzed.ks");
    for (const auto& name : catalog.Names(Platform::BodyTemplate::KindName)) {
        auto body = catalog.Instantiate(name);
        if (!body)
            continue;
        for (auto& library : body->GetComponentsInChildren<Platform::ClipLibrary>(true))
            for (auto& clip : library->clips) {
                PindlewoodFuzz::Require(clip != nullptr, "no null clip");
                clip->Sample(*body, 0);
                clip->Sample(*body, clip->length);
                clip->EventsBetween(-1, clip->length);
            }
        body->Destroy();
    }
    return 0;
}
