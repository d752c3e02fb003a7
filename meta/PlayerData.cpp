/*
 * Puts five modules of the main save container behind static calls and moves them as text for
 * export, import and the choice between a cloud and a local copy. GetModules sets the order that
 * marking, export and import walk. SetRawData either applies a map directly or builds a cloud set
 * beside the local one for Conflict, which picks a set and comes back through SetRawData with
 * force, so the round trip ends there.
 */
#include "meta/PlayerData.h"

#include "meta/Inventory.h"
#include "meta/LevelProgressModule.h"
#include "meta/LifeSystemData.h"
#include "meta/StoreData.h"
#include "platform/EngineTime.h"
#include "platform/FirstAccessGate.h"
#include "platform/GlobalScheduler.h"
#include "platform/RefreshAllUI.h"
#include "platform/SaveContainer.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Serializator.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Meta {

using Kovrel::Serialization::Serializator;

void PlayerData::DataInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("lastSaveTime", lastSaveTime);
}

void PlayerData::DataInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("lastSaveTime", lastSaveTime);
}

Platform::SaveContainer& PlayerData::Container() { return Platform::SaveContainer::Main(); }

std::shared_ptr<PlayerData::DataInfo> PlayerData::info() { return Container().Get<DataInfo>(); }

std::shared_ptr<Kovrel::Store::Inventory> PlayerData::inventory() { return Container().Get<Kovrel::Store::Inventory>(); }

std::shared_ptr<LevelProgressModule> PlayerData::levelProgress() { return Container().Get<LevelProgressModule>(); }

std::shared_ptr<Kovrel::Features::LifeSystemData> PlayerData::life() {
    return Container().Get<Kovrel::Features::LifeSystemData>();
}

std::shared_ptr<Kovrel::Store::StoreData> PlayerData::store() { return Container().Get<Kovrel::Store::StoreData>(); }

Kovrel::Sequence<std::shared_ptr<Platform::SaveModule>> PlayerData::GetModules() {
    // The lambda captures nothing: captures would live in the lambda object, not in the coroutine,
    // and could be gone before the walk ends.
    return Kovrel::Sequence<std::shared_ptr<Platform::SaveModule>>(
        []() -> Kovrel::Generator<std::shared_ptr<Platform::SaveModule>> {
            // Each module is named before it is yielded: g++ 12 destroys temporaries of a co_yield
            // expression twice.
            std::shared_ptr<Platform::SaveModule> module = info();
            co_yield module;
            module = inventory();
            co_yield module;
            module = levelProgress();
            co_yield module;
            module = life();
            co_yield module;
            module = store();
            co_yield module;
        });
}

// Repeats the order of GetModules by hand, so a module added there has to be added here too.
std::vector<std::string> PlayerData::GetModuleKeys() {
    using Platform::ModuleStore;
    return {ModuleStore::KeyOf<DataInfo>(), ModuleStore::KeyOf<Kovrel::Store::Inventory>(),
            ModuleStore::KeyOf<LevelProgressModule>(), ModuleStore::KeyOf<Kovrel::Features::LifeSystemData>(),
            ModuleStore::KeyOf<Kovrel::Store::StoreData>()};
}

void PlayerData::SetDirty() {
    for (auto& module : GetModules())
        module->SetDirty();
    isDirty = true;
}

void PlayerData::OnLaunch() {
    // The gate stops a second call from starting another loop beside the first.
    if (!Platform::FirstAccessGate::Pass("PlayerData"))
        return;
    Platform::GlobalScheduler::Update().Start(SavePending());
}

Kovrel::Routine PlayerData::SavePending() {
    for (;;) {
        // The wait comes first and runs on scaled engine time, so it follows the game's time
        // scale.
        co_yield Kovrel::WaitForSeconds(5, Platform::EngineTime::Current().Scaled());
        if (isDirty)
            TryToSave();
    }
}

PlayerData::RawData PlayerData::RawOf(const ModuleSet& set) {
    RawData raw;
    for (auto& module : set)
        if (module)
            raw.Set(Platform::ModuleStore::KeyOf(*module), Serializator::ToRaw(module.get()));
    return raw;
}

PlayerData::RawData PlayerData::GetRawData() {
    ModuleSet modules;
    for (auto& module : GetModules())
        modules.push_back(module);
    return RawOf(modules);
}

void PlayerData::SetRawData(const RawData& data, bool force) {
    const std::string infoKey = Platform::ModuleStore::KeyOf<DataInfo>();
    // Without player info there is no save time to compare, so such a map is applied as it stands.
    if (force || !data.ContainsKey(infoKey)) {
        for (auto& module : GetModules()) {
            // A module whose key is missing keeps its state: a map with only the inventory key
            // changes only the inventory.
            if (const std::string* text = data.Find(Platform::ModuleStore::KeyOf(*module))) {
                Serializator::FromTextData(*module, *text);
                // The dirty mark is what makes the container write the imported state.
                module->SetDirty();
            }
        }
        // Refreshed after the whole walk, so that no screen shows a mix of old and imported
        // modules.
        Platform::RefreshAllUI();
        return;
    }
    ModuleSet cloud, local;
    for (auto& module : GetModules()) {
        // The local set holds the live modules themselves, not copies.
        local.push_back(module);
        if (const std::string* text = data.Find(Platform::ModuleStore::KeyOf(*module))) {
            // The cloud text is read into a clone, so the live module stays untouched until
            // Conflict has decided. A module the map lacks is left out of the cloud set.
            auto copy = Kovrel::Serialization::ISerializableExtensions::Clone(module);
            Serializator::FromTextData(*copy, *text);
            cloud.push_back(copy);
        }
    }
    Conflict(cloud, local);
}

Kovrel::DateTime PlayerData::SaveTimeOf(const ModuleSet& set) {
    for (auto& module : set)
        if (auto found = std::dynamic_pointer_cast<DataInfo>(module))
            return found->lastSaveTime;
    return {};
}

void PlayerData::Conflict(const ModuleSet& cloud, const ModuleSet& local) {
    auto localTime = SaveTimeOf(local);
    if (localTime.ticks == 0) {
        // The set is turned into text first, and force keeps SetRawData from calling Conflict
        // again.
        SetRawData(RawOf(cloud), true);
        return;
    }
    // Must run before the comparison, or lives that are merely out of date would make equal saves
    // look different. The change also goes into the save if the cloud wins.
    if (normalizeCloudLives)
        for (auto& module : cloud)
            if (auto lives = std::dynamic_pointer_cast<Kovrel::Features::LifeSystemData>(module))
                normalizeCloudLives(*lives);
    // With different contents, a local stamp of 200 against a cloud stamp of 300 takes the cloud,
    // and so does 300 against 300; only a later local stamp, 300 against 200, keeps the local set.
    // A cloud set without player info counts as time zero.
    if (IsTheSame(cloud, local) || !(localTime > SaveTimeOf(cloud)))
        SetRawData(RawOf(cloud), true);
    else
        SetRawData(RawOf(local), true);
}

bool PlayerData::IsTheSame(const ModuleSet& a, const ModuleSet& b) {
    // Player info is left out because its stamp may differ between otherwise equal saves. Sorting
    // makes the order irrelevant, but the number still counts: four texts never equal three.
    auto texts = [](const ModuleSet& set) {
        std::vector<std::string> found;
        for (auto& module : set)
            if (module && !std::dynamic_pointer_cast<DataInfo>(module))
                found.push_back(Serializator::ToRaw(module.get()));
        std::sort(found.begin(), found.end());
        return found;
    };
    return texts(a) == texts(b);
}

void PlayerData::Clear() {
    // Emptied before the refresh, so that UI asking for a module gets a newly made one.
    Container().Clear();
    Platform::RefreshAllUI();
}

} // namespace KMatchThree::Meta
