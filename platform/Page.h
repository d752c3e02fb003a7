#pragma once

#include "platform/TaggedBehaviour.h"
#include "utility/Routine.h"

// A page of the UI ("Loading", "Map", "LevelSelected", "Field", "LevelComplete", "LevelFailed",
// "GoalsAreReached", "Pause", "Boosters", "Store"), found by its ID. One page is shown at a
// time, by the page switcher; a page is shown while its object is active. A clip player on its
// object may carry the clips "Show" and "Hide", which the switcher plays unless it switches at
// once. The page marked default is the one the game shows when its launch ends.
namespace Platform {

class Page final : public ComponentOf<Page, TaggedBehaviour> {
public:
    bool isDefault = false;

    bool IsShown() const;

    // Shown or hidden at once, posed at the end of "Show" when shown.
    void ShowAtOnce();
    void HideAtOnce();
    // Shown, then its "Show" clip played to the end; hidden after its "Hide" clip has played.
    Kovrel::Routine Showing();
    Kovrel::Routine Hiding();

    // The tagged behaviour's keys, then "default".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
