#include "platform/PlaySpace.h"

#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/SpaceEntity.h"

#include <algorithm>

namespace Platform {

PlaySpace::PlaySpace(std::string name)
    : name(std::move(name)), context(std::make_shared<SpaceContext>(this->name)),
      root(SceneObject::Create(this->name)) {}

PlaySpace::~PlaySpace() {
    // Routines go first: they may hold the entities.
    scheduler.StopAll();
    if (root)
        root->Destroy();
}

void PlaySpace::Add(const std::shared_ptr<SpaceEntity>& entity) {
    if (!entity || std::find(items.begin(), items.end(), entity) != items.end())
        return;
    context->Add(entity);
    entity->SetSpace(shared_from_this());
    items.push_back(entity);
    entity->OnAddToSpace(*this);
    // An entity may die while it joins (an effect whose logic ends at once): it has left the space
    // again and is neither announced nor enabled.
    if (!entity->IsAlive() || entity->Space().get() != this)
        return;
    onItemAdded.Raise(entity);
    entity->SetEnabled(true);
}

void PlaySpace::Remove(SpaceEntity& entity) {
    auto found = std::find_if(items.begin(), items.end(), [&](auto& item) { return item.get() == &entity; });
    if (found == items.end())
        return;
    auto keep = *found;
    items.erase(found);
    keep->SetEnabled(false);
    keep->OnRemoveFromSpace(*this);
    context->Remove(*keep);
    keep->SetSpace(nullptr);
}

void PlaySpace::Step(float unscaledDelta) {
    clock.Advance(unscaledDelta);
    touches.Update();
    scheduler.Step();
    for (auto& item : std::vector(items))
        if (item->IsAlive() && item->WantsUpdate() && item->Space().get() == this)
            item->UpdateFrame(*this);
    touches.EndFrame();
}

void PlaySpace::Destroy() {
    scheduler.StopAll();
    while (!items.empty()) {
        auto item = items.back();
        if (item->IsAlive())
            item->Kill();
        Remove(*item);
    }
    context->Destroy();
}

} // namespace Platform
