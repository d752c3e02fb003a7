/*
 * Finds its label once on waking and writes the counter text into it; without a label, or once it
 * is gone, writing does nothing.
 */
#include "level/LevelLimitationBody.h"

#include "platform/SceneObject.h"
#include "platform/TextLabel.h"

namespace KMatchThree::Core {

void LevelLimitationBody::Awake() {
    if (auto object = Owner())
        labelRef = object->GetComponentInChildren<Platform::TextLabel>(true);
}

void LevelLimitationBody::SetText(const std::string& text) {
    if (auto shown = label())
        shown->SetText(text);
}

void LevelLimitationBody::Rollout() { SetText(""); }

} // namespace KMatchThree::Core
