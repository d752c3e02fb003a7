/*
 * Fills each tagged UI place with a text body, keeps the bodies and their objects in two lists,
 * and leaves the text itself to a subclass through UpdateCounter. Joining a space runs the base
 * steps first, so the bodies exist when the first UpdateCounters walks them; leaving it empties
 * both lists again. Between OnEnable and OnDisable a subscription to the refresh of all UI
 * rewrites the counters.
 */
#include "level/LevelLimitation.h"

#include "level/LevelLimitationBody.h"
#include "platform/AssetCatalog.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/TagRegistry.h"
#include "platform/UIAnchors.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree::Core {

void LevelLimitation::UpdateCounters() {
    // The loop walks a copy, so an UpdateCounter override that changes the list cannot invalidate
    // the iteration.
    for (auto& body : std::vector(bodies))
        UpdateCounter(*body);
}

std::shared_ptr<Platform::EntityBody> LevelLimitation::EmitBody() {
    if (BodyName().empty())
        return nullptr;
    auto self = std::static_pointer_cast<Platform::PlacedEntity>(shared_from_this());
    for (auto& place : Platform::TagRegistry::FindAll(PlaceTag)) {
        auto object = Platform::AssetCatalog::Main().Instantiate(BodyName(), place);
        if (!object)
            continue;
        object->ResetLocal();
        auto anchors = object->GetComponent<Platform::UIAnchors>();
        if (!anchors)
            anchors = object->AddComponent<Platform::UIAnchors>();
        // Anchors at the corners (0,0) and (1,1) with zero offsets make the body cover its place
        // exactly, whatever size that place has.
        anchors->anchorMin = {0, 0};
        anchors->anchorMax = {1, 1};
        anchors->offsetMin = {};
        anchors->offsetMax = {};
        anchors->Apply();
        auto body = object->GetComponent<LevelLimitationBody>();
        if (!body)
            body = object->AddComponent<LevelLimitationBody>();
        body->SetEntity(self);
        bodies.push_back(body);
        bodyObjects.push_back(object);
    }
    // Null even when bodies were made: they are held in the lists here, not by the caller.
    return nullptr;
}

const Kovrel::Utilities::TypeInfo& LevelLimitation::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelLimitation>();
}

void LevelLimitation::OnAddToSpace(Platform::PlaySpace& space) {
    LevelScriptExtension::OnAddToSpace(space);
    UpdateCounters();
}

void LevelLimitation::OnRemoveFromSpace(Platform::PlaySpace& space) {
    LevelScriptExtension::OnRemoveFromSpace(space);
    ReleaseBodies();
}

void LevelLimitation::ReleaseBodies() {
    for (auto& body : bodies) {
        body->Rollout();
        body->SetEntity(nullptr);
    }
    bodies.clear();
    for (auto& object : bodyObjects)
        if (!object->IsDestroyed())
            object->Destroy();
    bodyObjects.clear();
}

void LevelLimitation::OnEnable() {
    LevelScriptExtension::OnEnable();
    // A second enable keeps the first subscription; overwriting its token would leave no way to
    // remove it.
    if (refreshToken)
        return;
    // The handler holds a weak pointer, so the subscription does not keep the limitation alive.
    std::weak_ptr<LevelLimitation> weak = SharedAs<LevelLimitation>();
    refreshToken = Platform::OnRefreshAllUI().Add([weak] {
        if (auto self = weak.lock())
            self->Refresh();
    });
}

void LevelLimitation::OnDisable() {
    if (refreshToken)
        Platform::OnRefreshAllUI().Remove(*refreshToken);
    refreshToken.reset();
    LevelScriptExtension::OnDisable();
}

} // namespace KMatchThree::Core
