#pragma once

#include "platform/Asset.h"
#include "platform/BodyTemplate.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The lookup of assets by name and kind: body templates ("Body"), sprites ("Sprite") and sounds
// ("Sound"). The main catalogue reads every document under the data catalogue's "Bodies" folder
// on first use; each document is a list of asset blocks. A name is unique within its kind: a
// second asset of the same kind and name is logged and left out, as is a block that cannot be
// read. Lookups of names the catalogue lacks give none. Main thread only.
namespace Platform {

class AssetCatalog {
public:
    AssetCatalog() = default;
    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

    // The game's catalogue, filled from the data catalogue when first asked for.
    static AssetCatalog& Main();
    // Whether the game's catalogue has read its folder already.
    static bool IsMainFilled();

    // Reads every ".ks" document of the catalogue folder and below, in name order.
    void LoadFolder(const std::string& folder);
    // Reads one document; `source` names it in log messages.
    void LoadText(const std::string& text, const std::string& source);
    // False (logged) for an asset without a name or a duplicate of its kind.
    bool Add(const std::shared_ptr<Asset>& asset, const std::string& source = "code");
    void Clear();

    std::shared_ptr<Asset> Find(const std::string& kind, const std::string& name) const;
    template <class A> std::shared_ptr<A> Find(const std::string& name) const {
        return std::dynamic_pointer_cast<A>(Find(A::KindName, name));
    }
    std::shared_ptr<BodyTemplate> FindBody(const std::string& name) const { return Find<BodyTemplate>(name); }
    std::shared_ptr<Sprite> FindSprite(const std::string& name) const { return Find<Sprite>(name); }
    std::shared_ptr<Sound> FindSound(const std::string& name) const { return Find<Sound>(name); }

    bool HasBody(const std::string& name) const { return FindBody(name) != nullptr; }
    // Whether a body template of the name exists whose root carries a component of kind K (a
    // template "of kind EffectBody").
    template <class K> bool HasBody(const std::string& name) const {
        auto body = FindBody(name);
        return body && body->template RootHas<K>();
    }

    // A live body made from the template, under `parent` when given; none for a name that no
    // template has.
    std::shared_ptr<SceneObject> Instantiate(const std::string& name,
                                             const std::shared_ptr<SceneObject>& parent = nullptr) const;
    // The same, only from a template whose root carries a K; answers that component.
    template <class K>
    std::shared_ptr<K> InstantiateBody(const std::string& name, const std::shared_ptr<SceneObject>& parent = nullptr) const {
        if (!HasBody<K>(name))
            return nullptr;
        auto object = Instantiate(name, parent);
        return object ? object->GetComponent<K>() : nullptr;
    }

    // The names of one kind in the order they were added.
    std::vector<std::string> Names(const std::string& kind) const;
    std::size_t Count() const { return assets.size(); }

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> assets;
    std::vector<std::pair<std::string, std::string>> order;
};

} // namespace Platform
