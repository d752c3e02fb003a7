/*
 * Saves a list of levels as headers and restores it as previews, using a scope object that
 * switches the scripts to header-only writing for one write.
 */
#include "board/LevelScriptOrderedPreviews.h"

#include "board/LevelScriptOrdered.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {

// Writes the scripts' headers only, and clears the switch again however the writing ends.
class PreloadModeScope {
public:
    // The vector is held by reference, so it must outlive the scope and keep its scripts until the
    // destructor has reset them.
    explicit PreloadModeScope(const std::vector<std::shared_ptr<LevelScriptOrdered>>& scripts)
        : scripts(scripts) {
        Set(true);
    }
    ~PreloadModeScope() { Set(false); }
    PreloadModeScope(const PreloadModeScope&) = delete;
    PreloadModeScope& operator=(const PreloadModeScope&) = delete;

private:
    void Set(bool value) {
        for (auto& script : scripts)
            if (script)
                script->preloadMode = value;
    }
    const std::vector<std::shared_ptr<LevelScriptOrdered>>& scripts;
};

} // namespace

void LevelScriptOrderedPreviews::Serialize(Kovrel::Serialization::Writer& writer) const {
    // Must come before the write, as each script checks its switch while being written. A switch
    // left on would cost a later full save its body.
    PreloadModeScope headersOnly(scripts);
    writer.Write("scripts", scripts);
}

void LevelScriptOrderedPreviews::Deserialize(Kovrel::Serialization::Reader& reader) {
    scripts.clear();
    // Empty entries are dropped here, so the marking loop can dereference without a test.
    for (auto& script : reader.ReadCollection<std::shared_ptr<LevelScriptOrdered>>("scripts"))
        if (script)
            scripts.push_back(script);
    for (auto& script : scripts)
        script->MarkAsPreview();
}

} // namespace KMatchThree::Core
