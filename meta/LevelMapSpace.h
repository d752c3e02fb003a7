#pragma once

#include "platform/Component.h"
#include "platform/PlaySpace.h"
#include "utility/Routine.h"

#include <memory>
#include <string>

namespace KMatchThree::Seasons {
class LevelMap;
}

namespace KMatchThree::Core {

// The space the season map shows in. Its start adds a copy of the map named by nextLevelMapID (or
// the first map of the storage) and moves the camera to the current level. The game steps and
// draws the space that Current() gives.
class LevelMapSpace final : public Platform::PlaySpace {
public:
    inline static std::string nextLevelMapID;

    LevelMapSpace() : PlaySpace("LevelMap") {}

    // The shown map space, or none; a new one replaces (and destroys) the old.
    static const std::shared_ptr<LevelMapSpace>& Current();
    static std::shared_ptr<LevelMapSpace> ShowNew();
    static void Close();

    // Starts Starting on the space's scheduler.
    void Complete() override;
    // Adds the map and brings its camera to the current level, one frame after the start.
    Kovrel::Routine Starting();
    bool IsCreated() const { return created; }
    const std::shared_ptr<Seasons::LevelMap>& Map() const { return map; }

private:
    std::shared_ptr<Seasons::LevelMap> map;
    bool created = false;
};

// Opens a season map: the button on the same object opens the map levelMapID names.
class LevelMapShowButton final : public Platform::ComponentOf<LevelMapShowButton> {
public:
    std::string levelMapID;

    static void Show(const std::string& id);
    void Show() const { Show(levelMapID); }
    // "Loading" first, the level catalogue loaded, then a new map space and the page "Map".
    static Kovrel::Routine Showing(std::string id);

    // The component's keys, then "levelMapID".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override;
};

} // namespace KMatchThree::Core
