#pragma once

#include "platform/BodyPool.h"
#include "platform/ContextBehaviour.h"
#include "platform/PooledBody.h"
#include "platform/SceneObject.h"
#include "utility/Event.h"

#include <memory>
#include <string>

// The base of the scene pieces a dialogue puts on screen (characters and speech bubbles). They
// come from one pool shared by every dialogue, by template name, and go back to it when killed:
// a kill happens once, tells onKill first (the dialogue forgets the piece there) and only then
// hands the body back, so nobody can return the same body twice. Main thread only.
namespace Kovrel::Dialogues {

class DialoguePuppet : public Platform::ContextBehaviour, public Platform::IPooledBody {
public:
    // The pool of every dialogue piece.
    static Platform::BodyPool& Pool();

    // A piece of kind T from the pool (or made from the template) under `parent`, which holds its
    // body, alive; none when the template does not exist or its root carries no T.
    template <class T>
    static std::shared_ptr<T> Emit(const std::string& templateName, const std::shared_ptr<Platform::SceneObject>& parent) {
        auto body = Pool().Take(templateName, parent);
        auto piece = body ? body->GetComponent<T>() : nullptr;
        if (!piece) {
            if (body)
                body->Destroy();
            return nullptr;
        }
        piece->Revive(templateName);
        return piece;
    }

    const std::string& TemplateName() const { return templateName; }
    bool IsKilled() const { return killed; }
    // Marks the piece dead, raises onKill, then hands the body back to the pool; a second call
    // does nothing.
    void Kill();
    Kovrel::Event<> onKill;

    void Rollout() override {}

protected:
    DialoguePuppet() = default;
    // A copy for a copied body: alive, without listeners.
    DialoguePuppet(const DialoguePuppet& other) : Platform::ContextBehaviour(other) {}

private:
    void Revive(std::string name);

    std::string templateName;
    bool killed = false;
};

} // namespace Kovrel::Dialogues
