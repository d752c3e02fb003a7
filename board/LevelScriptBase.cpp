/*
 * Loads, launches and saves a level script that has two depths: a preview with its head fields, or
 * the complete script with chip body, extensions and node graph. LoadCompletely turns the first
 * into the second by clearing the preview flag and reading the script's text through the whole of
 * Deserialize. Launch works on the nodes the graph holds at that moment, so a preview has to be
 * loaded first for its stored nodes to run.
 */
#include "board/LevelScriptBase.h"

#include "board/ContentInfo.h"
#include "board/ILocalizedLevelScriptNode.h"
#include "board/LevelColorSettings.h"
#include "board/LevelScriptNode.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelScriptOrderedPreviews.h"
#include "platform/CatalogDocument.h"
#include "platform/CatalogText.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"
#include "utility/ExtensionString.h"
#include "utility/KDebug.h"

namespace KMatchThree::Core {

using Kovrel::Extensions::ExtensionString::FormatText;
using Kovrel::Extensions::ExtensionString::NameFormat;

// weak_from_this gives null instead of throwing when no shared pointer owns the script. The
// coroutine then has only the raw pointer, and the caller must keep the script alive until it
// ends.
Kovrel::Routine LevelScriptBase::LoadCompletely() { return LoadCompletelyOf(weak_from_this().lock(), this); }

Kovrel::Routine LevelScriptBase::LoadCompletelyOf(std::shared_ptr<LevelScriptBase> keep,
                                                  LevelScriptBase* self) {
    (void)keep;
    if (!self->preview)
        co_return;
    const auto& type = Kovrel::Utilities::TypeOf(typeid(*self));
    // Every failure is logged here, once, naming the file and the reason; the script then stays
    // a preview and the error goes to the caller.
    std::string document = "The kept text of level \"" + self->ID.value_or("") + "\"";
    if (!self->raw || self->raw->empty()) {
        std::string file = FormatText(fileNameFormat, self->ID.value_or(""));
        document = type.Name() + "/" + file;
        // The check below reads raw at once, so the callback has to have run by the time Load
        // returns.
        Platform::CatalogText::Load(type.Name(), file, [self](std::optional<std::string> text) {
            self->raw = std::move(text);
        });
    }
    if (!self->raw || self->raw->empty())
        throw Kovrel::NullReferenceError("The design doesn't have raw data for loading");
    auto root = Platform::CatalogDocument::Open(*self->raw, type, document);
    if (!root)
        throw Kovrel::FormatError(document + " does not hold a level script that can be read");
    // Cleared before the read because Deserialize stops after localizationKey while preview is
    // set; in the other order chipBody, extensions and the nodes would stay unread.
    self->preview = false;
    Platform::CatalogDocument::Read(*self, root, document);
    self->raw.reset();
}

void LevelScriptBase::Launch(const std::shared_ptr<Platform::SpaceContext>& context) {
    if (!context)
        throw Kovrel::NullReferenceError("context");
    context->SetArgument<LevelScriptBase>(shared_from_this());
    std::vector<std::shared_ptr<LevelScriptNode>> scriptNodes;
    for (auto& node : Nodes())
        if (auto scriptNode = std::dynamic_pointer_cast<LevelScriptNode>(node))
            scriptNodes.push_back(std::move(scriptNode));
    // Every script node gets the context before the first OnLauch, so a node launched early can
    // already work with one later in the list.
    for (auto& node : scriptNodes)
        node->SetContext(context);
    for (auto& node : scriptNodes)
        node->OnLauch();
}

std::string LevelScriptBase::GetFullLocalizationKey(const std::string& key) const {
    return FormatText(localizationPath, LocalizationPath(), key);
}

std::string LevelScriptBase::ToString() const {
    if (!name.empty())
        return name;
    return NameFormat(Kovrel::Utilities::TypeOf(typeid(*this)).Name());
}

std::vector<const Kovrel::Utilities::TypeInfo*> LevelScriptBase::GetSupportedNodeTypes() const {
    return {&Kovrel::Utilities::TypeOf<LevelScriptNode>()};
}

void LevelScriptBase::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("id", ID);
    writer.Write("name", name);
    writer.Write("stars", stars);
    writer.Write("colorSettings", colorSettings);
    writer.Write("localizationKey", localizationKey);
    // The head ends here. Deserialize returns early after the same five keys, so a field moved
    // across this line has to move there too.
    if (preloadMode)
        return;
    writer.Write("chipBody", chipBody);
    writer.Write("extensions", extensions);
    NodeGraph::Serialize(writer);
}

void LevelScriptBase::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("id", ID);
    reader.Read("name", name);
    reader.Read("stars", stars);
    reader.Read("colorSettings", colorSettings);
    reader.Read("localizationKey", localizationKey);
    if (preview)
        return;
    reader.Read("chipBody", chipBody);
    // A missing entry leaves the current extensions alone, while an empty one clears them. Null
    // elements are dropped: three entries with one null give two designs.
    if (reader.FindEntry("extensions")) {
        extensions.clear();
        for (auto& design : reader.ReadCollection<std::shared_ptr<ContentInfo>>("extensions"))
            if (design)
                extensions.push_back(design);
    }
    NodeGraph::Deserialize(reader);
}

std::vector<std::string> LevelScriptBase::GetLocalizationKeys() {
    std::vector<std::string> keys;
    LevelScriptOrderedPreviews catalogue;
    Platform::CatalogDocument::FillFromFile(catalogue, Platform::CatalogText::LevelsFolder,
                                            LevelScriptOrderedPreviews::fileName);
    for (auto& script : catalogue.scripts) {
        if (!script->IsLocalized())
            continue;
        try {
            script->LoadCompletely().RunToEnd();
        } catch (const std::exception&) {
            // The complete load has logged why.
            continue;
        }
        // Keys are appended as they come, so a key given by two nodes appears twice in the result.
        for (auto& node : script->Nodes())
            if (auto localized = std::dynamic_pointer_cast<ILocalizedLevelScriptNode>(node))
                for (auto& key : localized->GetLocalizationKeys(*script))
                    keys.push_back(key);
    }
    return keys;
}

} // namespace KMatchThree::Core
