#pragma once

#include "board/LevelBackgroundInfo.h"
#include "board/LevelStars.h"
#include "platform/NodeGraph.h"
#include "serialization/Serializator.h"
#include "utility/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class SpaceContext;
}

// A level as the game stores and finds it: a header (identifier, name, star thresholds, colour
// settings, localization key), the body template of its plain chip, its script extensions and
// the node graph that runs it (whose build node holds the field layout record). The level
// catalogue holds the headers alone ("previews"); a preview is completed from its level file, or
// from the text it was made from, before the level starts.
namespace KMatchThree::Core {

class ContentInfo;
class LevelColorSettings;

class LevelScriptBase : public Platform::NodeGraph, public std::enable_shared_from_this<LevelScriptBase> {
public:
    // The name of a level file, with the level ID in the placeholder.
    inline static const std::string fileNameFormat = "level_{0}.ks";
    // The format of a full localization key: the script's path and the text key.
    inline static const std::string localizationPath = "Levels/{0}/{1}";

    // Writer switch: when set, Serialize writes the header only.
    bool preloadMode = false;
    // Set by the level map when it places the level's button; never stored.
    LevelBackgroundInfo background;
    LevelStars stars;
    std::vector<std::shared_ptr<ContentInfo>> extensions;
    std::shared_ptr<LevelColorSettings> colorSettings;
    std::optional<std::string> ID;
    std::string name;
    std::optional<std::string> chipBody;
    std::string localizationKey;
    // The record holds its header only.
    bool preview = false;
    // The complete text kept for a later complete load.
    std::optional<std::string> raw;

    // Creates a script of the class the text's "type" names; before its fields are read it is
    // marked as a preview or not and given the text, so a preview completes without a file.
    // None for an empty text or an unknown type; a script of another class than T is an
    // invalid-cast error.
    template <class T> static std::shared_ptr<T> Load(const std::string& rawText, bool asPreview) {
        return Kovrel::Serialization::Serializator::FromTextData<T>(rawText, [&](T& script) {
            script.preview = asPreview;
            script.raw = rawText;
        });
    }

    bool IsPreview() const { return preview; }
    void MarkAsPreview() { preview = true; }
    // Turns a preview into the complete script, from the kept text or else from its level file
    // ("{class name}/level_{ID}.ks" of the data catalogue). Every failure is logged once, naming
    // the file and the reason, and the script then stays a preview: without a text it fails with
    // a null-reference error; a text that is cut off or holds another class fails with a format
    // error.
    Kovrel::Routine LoadCompletely();
    // Stores the script as the context's level script, gives every level-script node the context
    // and then calls their launch hooks, in node order.
    void Launch(const std::shared_ptr<Platform::SpaceContext>& context);

    virtual std::string LocalizationPath() const { return localizationKey; }
    bool IsLocalized() const { return !localizationKey.empty(); }
    // "Levels/{path}/{key}".
    std::string GetFullLocalizationKey(const std::string& key) const;

    // The name, or the display form of the class name when the name is empty.
    virtual std::string ToString() const;
    // Level-script nodes.
    std::vector<const Kovrel::Utilities::TypeInfo*> GetSupportedNodeTypes() const override;

    // "id", "name", "stars", "colorSettings", "localizationKey"; unless in preload mode also
    // "chipBody", "extensions" and the graph.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // The header; unless the script is a preview also the body keys.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

    // For the localization tools: the keys of every localized level of the catalogue, as its
    // nodes report them once the level is complete. Levels that cannot be completed are logged
    // and skipped.
    static std::vector<std::string> GetLocalizationKeys();

private:
    static Kovrel::Routine LoadCompletelyOf(std::shared_ptr<LevelScriptBase> keep, LevelScriptBase* self);
};

} // namespace KMatchThree::Core
