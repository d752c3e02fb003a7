/*
 * Fills a catalogue from text documents and finds assets by kind and name. LoadFolder reads each
 * file, LoadText splits it into items, and Add decides which are kept, logging the ones it
 * refuses. Accepted assets are recorded twice, in assets for lookup and in order for listing, and
 * the two must change together.
 */
#include "platform/AssetCatalog.h"

#include "platform/CatalogText.h"
#include "platform/ListDocument.h"
#include "utility/KDebug.h"

namespace Platform {

namespace {
bool mainFilled = false;
}

AssetCatalog& AssetCatalog::Main() {
    static AssetCatalog catalog;
    if (!mainFilled) {
        // Set before loading, so that a call to Main made during the load gets the partly filled
        // catalogue and does not start a second load.
        mainFilled = true;
        catalog.LoadFolder(CatalogText::BodiesFolder);
    }
    return catalog;
}

bool AssetCatalog::IsMainFilled() { return mainFilled; }

void AssetCatalog::LoadFolder(const std::string& folder) {
    auto files = CatalogText::List(folder);
    if (files.empty())
        Kovrel::KDebug::Log::Error("Asset catalogue: the catalogue " + CatalogText::Root().string() +
                                   " holds no documents in " + folder + "/; there are no bodies");
    for (const std::string& file : files) {
        auto text = CatalogText::Read(folder, file);
        if (!text) {
            Kovrel::KDebug::Log::Error("Asset catalogue: " + folder + "/" + file + " cannot be read");
            // One unreadable file is logged and passed over, and the rest still load.
            continue;
        }
        LoadText(*text, folder + "/" + file);
    }
}

void AssetCatalog::LoadText(const std::string& text, const std::string& source) {
    auto take = [&](const std::shared_ptr<Kovrel::Serialization::ISerializable>& item) {
        auto asset = std::dynamic_pointer_cast<Asset>(item);
        if (!asset)
            return false;
        // A nameless or second asset is still an asset: Add logs it in its own words.
        Add(asset, source);
        return true;
    };
    ListDocument::ReadItems(text, {source, "Asset catalogue: " + source + ", item ", "an asset", "an asset"}, take);
}

bool AssetCatalog::Add(const std::shared_ptr<Asset>& asset, const std::string& source) {
    if (!asset)
        return false;
    // This test comes before the name check, so a body lacking both root and name is reported for
    // its root.
    if (auto body = std::dynamic_pointer_cast<BodyTemplate>(asset); body && !body->root) {
        Kovrel::KDebug::Log::Error("Asset catalogue: " + source + ": the body \"" + asset->name + "\" has no root; skipped");
        return false;
    }
    if (asset->name.empty()) {
        Kovrel::KDebug::Log::Error("Asset catalogue: " + source + ": a " + std::string(asset->Kind()) +
                                   " without a name; skipped");
        return false;
    }
    // The kind is part of the key, so two assets of different kinds may share a name.
    std::pair<std::string, std::string> key(asset->Kind(), asset->name);
    if (assets.count(key)) {
        Kovrel::KDebug::Log::Error("Asset catalogue: " + source + ": a second " + key.first + " \"" + key.second +
                                   "\"; the first is kept");
        return false;
    }
    // The key is copied here and moved on the next line, so these two steps cannot be swapped.
    assets.emplace(key, asset);
    order.push_back(std::move(key));
    return true;
}

// Does not touch mainFilled, so after clearing the main catalogue Main returns it empty and does
// not load the folder again.
void AssetCatalog::Clear() {
    assets.clear();
    order.clear();
}

std::shared_ptr<Asset> AssetCatalog::Find(const std::string& kind, const std::string& name) const {
    auto found = assets.find({kind, name});
    return found == assets.end() ? nullptr : found->second;
}

// Gives null when no body is found under the name, so callers must check the result.
std::shared_ptr<SceneObject> AssetCatalog::Instantiate(const std::string& name,
                                                       const std::shared_ptr<SceneObject>& parent) const {
    auto body = FindBody(name);
    return body ? body->Instantiate(parent) : nullptr;
}

// Walks order, so names come out in the sequence the assets were added; an unknown kind gives an
// empty list.
std::vector<std::string> AssetCatalog::Names(const std::string& kind) const {
    std::vector<std::string> names;
    for (auto& [assetKind, name] : order)
        if (assetKind == kind)
            names.push_back(name);
    return names;
}

} // namespace Platform
