// The level catalogue loader: the headers of "LevelScriptOrdered/LevelsPreview.ks", as the
// start-up reads them.

#include "board/LevelScriptOrdered.h"
#include "board/LevelScriptOrderedPreviews.h"
#include "platform/CatalogDocument.h"
#include "tests/fuzz/FuzzTarget.h"

// Fills a fresh catalogue from the raw input on each call, then checks every script it holds; a
// broken property aborts the process through Require.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PindlewoodFuzz::SetUpOnce();
    KMatchThree::Core::LevelScriptOrderedPreviews catalogue;
    Platform::CatalogDocument::Fill(catalogue, PindlewoodFuzz::Text(data, size), "LevelScriptOrdered/LevelsPreview.ks");
    for (auto& script : catalogue.scripts) {
        // Must come first, since the next two calls dereference the pointer.
        PindlewoodFuzz::Require(script != nullptr, "no null header");
        PindlewoodFuzz::Require(script->IsPreview(), "headers only");
        // The text is discarded; the call only has to survive a script with just its header.
        script->ToString();
    }
    return 0;
}
