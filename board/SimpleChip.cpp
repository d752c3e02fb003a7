/*
 * Passes overlay sprites to the chip's body and chooses the body's name before the base class
 * makes it.
 */
#include "board/SimpleChip.h"

#include "board/ContentOverlay.h"
#include "board/LevelScriptBase.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"

namespace KMatchThree::Core {

void SimpleChip::SetOverlay(const std::shared_ptr<Platform::Sprite>& sprite) {
    auto body = BodyObject();
    if (!body)
        return;
    if (auto overlay = body->GetComponentInChildren<ContentOverlay>(true))
        overlay->SetOverlay(sprite);
}

std::shared_ptr<Platform::EntityBody> SimpleChip::EmitBody() {
    auto context = Context();
    // Without a script, or with an absent or empty name, the chip keeps the body name it already
    // has.
    if (auto script = context ? context->GetArgument<LevelScriptBase>() : nullptr)
        if (script->chipBody && !script->chipBody->empty())
            SetBodyName(*script->chipBody);
    return WhiteChip::EmitBody();
}

} // namespace KMatchThree::Core
