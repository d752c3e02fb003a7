#pragma once

#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The reserve of bodies by template name. Killed contents give their bodies back; a later
// request for the same template reuses the most recently returned one (after calling the
// roll-out hook of every IPooledBody component on its root) instead of building a new one from
// the asset catalogue. Pooled bodies are inactive roots held by the pool. Main thread only.
namespace Platform {

class BodyPool {
public:
    explicit BodyPool(const AssetCatalog& catalog = AssetCatalog::Main()) : catalog(&catalog) {}
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;
    ~BodyPool();

    // A body of the template under `parent` (or a root), active; none when the catalogue has no
    // template of that name.
    std::shared_ptr<SceneObject> Take(const std::string& templateName,
                                      const std::shared_ptr<SceneObject>& parent = nullptr);
    // Takes a body back: it is deactivated and leaves its parent. A destroyed body, none, or a
    // body already in the pool is refused.
    bool Return(const std::string& templateName, const std::shared_ptr<SceneObject>& body);

    std::size_t CountOf(const std::string& templateName) const;
    // Destroys every pooled body.
    void Clear();

private:
    const AssetCatalog* catalog;
    std::map<std::string, std::vector<std::shared_ptr<SceneObject>>> pooled;
};

} // namespace Platform
