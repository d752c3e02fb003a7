/*
 * Keeps returned bodies in one stack per template name and hands out the newest first, falling
 * back to the catalogue when a stack is empty. The pool does not track bodies that are out, so the
 * caller must give the right name on return.
 */
#include "platform/BodyPool.h"

#include "platform/PooledBody.h"

#include <algorithm>

namespace Platform {

BodyPool::~BodyPool() { Clear(); }

std::shared_ptr<SceneObject> BodyPool::Take(const std::string& templateName,
                                            const std::shared_ptr<SceneObject>& parent) {
    auto found = pooled.find(templateName);
    while (found != pooled.end() && !found->second.empty()) {
        auto body = found->second.back();
        found->second.pop_back();
        // A pooled body can be destroyed from elsewhere; such a body is dropped and the next one
        // tried.
        if (body->IsDestroyed())
            continue;
        // Hooks run while the body is still inactive and without a parent, so it is reset before
        // it goes live.
        for (auto& component : body->Components())
            if (auto hook = std::dynamic_pointer_cast<IPooledBody>(component))
                hook->Rollout();
        if (parent)
            body->SetParent(parent);
        body->SetActive(true);
        return body;
    }
    return catalog->Instantiate(templateName, parent);
}

bool BodyPool::Return(const std::string& templateName, const std::shared_ptr<SceneObject>& body) {
    if (!body || body->IsDestroyed())
        return false;
    // Searches the lists of all names, since a body held twice could be handed to two users.
    for (auto& [name, list] : pooled)
        if (std::find(list.begin(), list.end(), body) != list.end())
            return false;
    body->SetActive(false);
    body->SetParent(nullptr);
    pooled[templateName].push_back(body);
    return true;
}

std::size_t BodyPool::CountOf(const std::string& templateName) const {
    auto found = pooled.find(templateName);
    return found == pooled.end() ? 0 : found->second.size();
}

void BodyPool::Clear() {
    // The lists are moved out first, so a call back into the pool during Destroy cannot change the
    // list being walked.
    auto all = std::move(pooled);
    pooled.clear();
    for (auto& [name, list] : all)
        for (auto& body : list)
            body->Destroy();
}

} // namespace Platform
