/*
 * Moves spaces through two process-wide lists: Adopt puts a space on the live list, Destroy shifts
 * it to the retired one, and the next StepAll or Reset lets it go. Spaces are matched by address.
 */
#include "platform/Spaces.h"

#include <algorithm>

namespace Platform {

std::vector<std::shared_ptr<PlaySpace>>& Spaces::Live() {
    static std::vector<std::shared_ptr<PlaySpace>> spaces;
    return spaces;
}

std::vector<std::shared_ptr<PlaySpace>>& Spaces::Retired() {
    static std::vector<std::shared_ptr<PlaySpace>> spaces;
    return spaces;
}

Kovrel::Event<const std::shared_ptr<PlaySpace>&>& Spaces::onCreated() {
    static Kovrel::Event<const std::shared_ptr<PlaySpace>&> event;
    return event;
}

const std::vector<std::shared_ptr<PlaySpace>>& Spaces::All() { return Live(); }

bool Spaces::IsLive(const PlaySpace& space) {
    auto& live = Live();
    return std::any_of(live.begin(), live.end(), [&](auto& item) { return item.get() == &space; });
}

void Spaces::Adopt(const std::shared_ptr<PlaySpace>& space) {
    if (!space || IsLive(*space))
        return;
    Live().push_back(space);
    onCreated().Raise(space);
    space->Complete();
}

void Spaces::Destroy(PlaySpace& space) {
    auto& live = Live();
    auto found = std::find_if(live.begin(), live.end(), [&](auto& item) { return item.get() == &space; });
    if (found == live.end())
        return;
    auto keep = *found;
    live.erase(found);
    // Kept until the next frame: the call may come from inside one of the space's own steps.
    Retired().push_back(keep);
    keep->Destroy();
}

void Spaces::StepAll(float unscaledDelta) {
    // Moved out first, so a space retired while these are being released lands in the emptied list
    // and waits for the next frame.
    auto retired = std::move(Retired());
    Retired().clear();
    retired.clear();
    // Walks a copy because a step may create or destroy spaces; if the first space destroys the
    // second, the check skips the second.
    for (auto& space : std::vector(Live()))
        if (IsLive(*space))
            space->Step(unscaledDelta);
}

void Spaces::Reset() {
    // Checks the list afresh each time, newest first, so spaces adopted during a teardown go too.
    while (!Live().empty())
        Destroy(*Live().back());
    auto retired = std::move(Retired());
    Retired().clear();
}

} // namespace Platform
