/*
 * Opens a season map, from a button press to the visible page. The button's action starts a
 * routine on the global scheduler, which shows the loading page, waits for the levels, creates the
 * space and waits until that reports itself created. The space fills itself in a routine on its
 * own scheduler, and one static slot holds the space currently shown.
 */
#include "meta/LevelMapSpace.h"

#include "meta/InitialPoint.h"
#include "meta/LevelMap.h"
#include "platform/ActionButton.h"
#include "platform/GlobalScheduler.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {
std::shared_ptr<LevelMapSpace>& Shown() {
    static std::shared_ptr<LevelMapSpace> space;
    return space;
}
} // namespace

const std::shared_ptr<LevelMapSpace>& LevelMapSpace::Current() { return Shown(); }

std::shared_ptr<LevelMapSpace> LevelMapSpace::ShowNew() {
    Close();
    auto space = std::make_shared<LevelMapSpace>();
    // The slot is filled before Complete, so whatever that starts already finds this space through
    // Current.
    Shown() = space;
    space->Complete();
    return space;
}

void LevelMapSpace::Close() {
    // The slot is emptied before Destroy runs, so Current gives none during the teardown, and
    // closing twice is harmless.
    if (auto old = std::exchange(Shown(), nullptr))
        old->Destroy();
}

void LevelMapSpace::Complete() {
    Kovrel::Routine start = Starting();
    Scheduler().Start(std::move(start));
}

Kovrel::Routine LevelMapSpace::Starting() {
    co_yield Kovrel::NextFrame{};
    auto& storage = Seasons::LevelMap::storage();
    auto prototype = storage.GetItem(nextLevelMapID);
    // An ID the storage doesn't know falls back to the storage's default item.
    if (!prototype)
        prototype = storage.GetItem();
    if (prototype) {
        map = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
        // The map lays out its blocks on joining the space, so it has to be added before it can
        // move to the current level.
        Add(map);
        map->ShowCurrentLevel();
    }
    // Set even when no map was found; otherwise the routine waiting on IsCreated would never end.
    // Map() is null in that case.
    created = true;
}

void LevelMapShowButton::Show(const std::string& id) {
    Kovrel::Routine showing = Showing(id);
    Platform::GlobalScheduler::Update().Start(std::move(showing));
}

// The ID is taken by value because the routine outlives the call that started it.
Kovrel::Routine LevelMapShowButton::Showing(std::string id) {
    LevelMapSpace::nextLevelMapID = id;
    Kovrel::Routine loading = Platform::PageSwitcher::Current().Show("Loading");
    co_yield std::move(loading);
    // The map lays its levels out once: the level catalogue must be there first.
    Kovrel::WaitUntil levelsLoaded{[] { return InitialPoint::IsLevelsLoaded(); }};
    co_yield levelsLoaded;
    auto space = LevelMapSpace::ShowNew();
    while (!space->IsCreated())
        co_yield Kovrel::NextFrame{};
    Kovrel::Routine map = Platform::PageSwitcher::Current().Show("Map");
    co_yield std::move(map);
}

void LevelMapShowButton::OnEnable() {
    auto owner = Owner();
    auto button = owner ? owner->GetComponent<Platform::ActionButton>() : nullptr;
    if (!button)
        return;
    // The action holds its own copy of the ID, so it doesn't depend on this component; a later
    // change of levelMapID takes effect at the next OnEnable.
    std::string id = levelMapID;
    button->SetAction([id] { Show(id); });
}

void LevelMapShowButton::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("levelMapID", levelMapID);
}

void LevelMapShowButton::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("levelMapID", levelMapID);
}

} // namespace KMatchThree::Core
