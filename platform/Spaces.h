#pragma once

#include "platform/PlaySpace.h"
#include "utility/Event.h"

#include <memory>
#include <vector>

// The live spaces of the game (a level's puzzle space, the level map): the framework makes them,
// holds them and steps them once per frame (FrameLoop::Step), and takes them down again. A space
// made here gets its completion step (PlaySpace::Complete) right after it is listed, which starts
// what the space runs. A destroyed space leaves the list at once but is let go only at the next
// frame, so a space may be destroyed from inside its own routines. Main thread only.
namespace Platform {

class Spaces final {
public:
    // A new space of kind T, listed, announced through onCreated (whoever shows spaces sets its
    // camera there), then completed.
    template <class T, class... Args> static std::shared_ptr<T> Create(Args&&... args) {
        auto space = std::make_shared<T>(std::forward<Args>(args)...);
        Adopt(space);
        return space;
    }
    // Lists a space made elsewhere and completes it; nothing when it is listed already.
    static void Adopt(const std::shared_ptr<PlaySpace>& space);

    // The live spaces, in the order they were made.
    static const std::vector<std::shared_ptr<PlaySpace>>& All();
    // The live spaces of kind T, in that order.
    template <class T> static std::vector<std::shared_ptr<T>> Find() {
        std::vector<std::shared_ptr<T>> found;
        for (auto& space : All())
            if (auto typed = std::dynamic_pointer_cast<T>(space))
                found.push_back(std::move(typed));
        return found;
    }
    template <class T> static std::shared_ptr<T> FindFirst() {
        for (auto& space : All())
            if (auto typed = std::dynamic_pointer_cast<T>(space))
                return typed;
        return nullptr;
    }
    static bool IsLive(const PlaySpace& space);

    // Kills everything in the space, stops its routines and takes it off the list; nothing for a
    // space that is not listed.
    static void Destroy(PlaySpace& space);
    // One frame of every live space, in order (spaces made during the frame wait for the next),
    // after the spaces destroyed since the last frame are let go.
    static void StepAll(float unscaledDelta);
    // Destroys every live space and lets them go (tests, the end of the game).
    static void Reset();

    // Raised for every new space before its completion step.
    static Kovrel::Event<const std::shared_ptr<PlaySpace>&>& onCreated();

private:
    static std::vector<std::shared_ptr<PlaySpace>>& Live();
    static std::vector<std::shared_ptr<PlaySpace>>& Retired();
};

} // namespace Platform
