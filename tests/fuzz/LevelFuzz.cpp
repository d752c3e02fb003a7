// The level file loader: a level script completed from its text, as the puzzle space loads a
// level whose header alone is known, then written back.

#include "board/LevelScriptOrdered.h"
#include "serialization/Serializator.h"
#include "tests/fuzz/FuzzTarget.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PindlewoodFuzz::SetUpOnce();
    std::string text(PindlewoodFuzz::Text(data, size));
    std::shared_ptr<KMatchThree::Core::LevelScriptOrdered> script;
    try {
        script = KMatchThree::Core::LevelScriptBase::Load<KMatchThree::Core::LevelScriptOrdered>(text, true);
    } catch (const std::exception&) {
        // A document of another class: the typed read says so to its caller.
        return 0;
    }
    if (!script)
        return 0;
    try {
        script->LoadCompletely().RunToEnd();
    } catch (const std::exception&) {
        // Logged by the load; the script stays a header.
        PindlewoodFuzz::Require(script->IsPreview(), "a failed load keeps the header");
        return 0;
    }
    Kovrel::Serialization::Serializator::ToTextData(*script);
    return 0;
}
