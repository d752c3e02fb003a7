#pragma once

#include "platform/Asset.h"
#include "platform/SceneObject.h"

#include <memory>

// A named template of a body: a dormant tree of scene objects with their components (sprites,
// labels, meshes, clip and sound libraries, the game's body behaviours). Instantiating it gives
// a live copy; the template itself never runs hooks.
namespace Platform {

class BodyTemplate final : public Asset {
public:
    static constexpr const char* KindName = "Body";

    std::shared_ptr<SceneObject> root;

    const char* Kind() const override { return KindName; }

    // A live copy of the tree under `parent` (or a new root); none when the template is empty.
    std::shared_ptr<SceneObject> Instantiate(const std::shared_ptr<SceneObject>& parent = nullptr) const;
    // Whether the root object carries a component of kind K.
    template <class K> bool RootHas() const { return root && root->GetComponent<K>() != nullptr; }

    // "name", "root".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
