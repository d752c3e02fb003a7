/*
 * Holds the one pool, built on first use, and the single path by which a piece returns to it.
 */
#include "meta/DialoguePuppet.h"

#include "platform/SceneObject.h"

namespace Kovrel::Dialogues {

Platform::BodyPool& DialoguePuppet::Pool() {
    static Platform::BodyPool pool;
    return pool;
}

void DialoguePuppet::Revive(std::string name) {
    templateName = std::move(name);
    killed = false;
}

void DialoguePuppet::Kill() {
    if (killed)
        return;
    // Set before the listeners run, so a listener that calls Kill again returns at once.
    killed = true;
    // Moved out first, so the piece goes back to the pool without listeners.
    auto listeners = std::move(onKill);
    onKill.Clear();
    listeners.Raise();
    SetContext(nullptr);
    if (auto body = Owner(); body && !body->IsDestroyed())
        Pool().Return(templateName, body);
}

} // namespace Kovrel::Dialogues
