#pragma once

#include "platform/SaveModule.h"
#include "utility/DateTime.h"
#include "utility/Generator.h"
#include "utility/OrderedMap.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kovrel::Features {
class LifeSystemData;
}
namespace Kovrel::Store {
class Inventory;
class StoreData;
} // namespace Kovrel::Store
namespace Platform {
class SaveContainer;
}

// The one place through which the game reaches the player's saved state: five modules of the
// save container "Player" in a fixed order (player info, inventory, level progress, lives, store
// data), each made in the container when first asked for; a call that marks all five dirty; the
// launch step; and a raw export and import of the modules with the rule that chooses between a
// remote ("cloud") copy and the local one. The facade holds no modules of its own: the container
// keeps them for the whole run (tests put a container of their own in place).
namespace KMatchThree::Meta {

class LevelProgressModule;

class PlayerData {
public:
    // When the save was last written; nothing writes it yet, only the conflict rule reads it.
    class DataInfo final : public Platform::SaveModule {
    public:
        Kovrel::DateTime lastSaveTime;

        bool IsEmpty() const { return lastSaveTime.ticks == 0; }

        // "lastSaveTime".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    using ModuleSet = std::vector<std::shared_ptr<Platform::SaveModule>>;
    // Module key to the module's document text.
    using RawData = Kovrel::OrderedMap<std::string, std::string>;

    // Set by SetDirty, never cleared.
    inline static bool isDirty = false;
    // Nothing sets it; while set, a level start and the coin and purchase packs do nothing.
    inline static bool silentMode = false;

    static std::shared_ptr<DataInfo> info();
    static std::shared_ptr<Kovrel::Store::Inventory> inventory();
    static std::shared_ptr<LevelProgressModule> levelProgress();
    static std::shared_ptr<Kovrel::Features::LifeSystemData> life();
    static std::shared_ptr<Kovrel::Store::StoreData> store();

    // The container the modules live in.
    static Platform::SaveContainer& Container();

    // The launch step (order -899): once per run, starts the save-pending loop on the global
    // scheduler.
    static void OnLaunch();
    // Marks each of the five modules dirty, in module order, then sets isDirty.
    static void SetDirty();
    // The five modules, in module order, each made when the walk reaches it.
    static Kovrel::Sequence<std::shared_ptr<Platform::SaveModule>> GetModules();
    static std::vector<std::string> GetModuleKeys();
    static bool IsSilentMode() { return silentMode; }
    // The container writes on its own after a dirty mark; these are kept for the callers.
    static void TryToSave() {}
    static void TryToLoad() {}

    // Every module's key and text.
    static RawData GetRawData();
    // Forced, or without player info in the map: the modules whose keys the map holds are read
    // from it and marked dirty, then all UI is refreshed. Otherwise the map is a remote copy and
    // the conflict rule decides.
    static void SetRawData(const RawData& data, bool force);
    // Applies the cloud set when the local save was never stamped, when both sets are the same
    // but for their player info, or when the cloud's stamp is not older; else the local set.
    static void Conflict(const ModuleSet& cloud, const ModuleSet& local);
    // Whether the sets hold the same texts once player info is left out (order does not count).
    static bool IsTheSame(const ModuleSet& a, const ModuleSet& b);
    // Empties the container, then refreshes all UI.
    static void Clear();

    // Brings a cloud copy of the lives up to date before the comparison; set by the life system
    // while it is active.
    inline static std::function<void(Kovrel::Features::LifeSystemData&)> normalizeCloudLives;

    // The raw map of a module set; the save time of its player info (zero without one).
    static RawData RawOf(const ModuleSet& set);
    static Kovrel::DateTime SaveTimeOf(const ModuleSet& set);

private:
    static Kovrel::Routine SavePending();
};

} // namespace KMatchThree::Meta
