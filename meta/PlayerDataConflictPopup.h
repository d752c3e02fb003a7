#pragma once

#include "meta/PlayerData.h"
#include "platform/ComposedPopup.h"

#include <string>
#include <vector>

// The choice between a cloud and a local save when both hold progress: on the composed host
// "FullScreen", a title without a close button, a description, then each set's save time above
// the button that keeps it. A button imports its set (a forced raw import) and closes the page.
// Nothing in the game shows it yet: it stands ready for a remote save copy.
namespace KMatchThree::Meta {

class PlayerDataConflictPopup final : public Platform::ComposedPopup {
public:
    inline static const std::string HostID = "FullScreen";
    inline static const std::string TitleKey = "Popups/PlayerConflict/title";
    inline static const std::string DescriptionKey = "Popups/PlayerConflict/description";
    inline static const std::string CloudKey = "Popups/PlayerConflict/cloud";
    inline static const std::string LocalKey = "Popups/PlayerConflict/local";

    PlayerDataConflictPopup(PlayerData::ModuleSet cloud, PlayerData::ModuleSet local)
        : cloud(std::move(cloud)), local(std::move(local)) {}

    // Shows a new one on "FullScreen"; false when there is no such host.
    static bool Show(PlayerData::ModuleSet cloud, PlayerData::ModuleSet local);
    // Imports the set and closes the page.
    void Use(const PlayerData::ModuleSet& set);

    // A save time as the device shows dates: local time, "YYYY-MM-DD hh:mm:ss"; "-" for none.
    static std::string DateText(Kovrel::DateTime utc);

    std::vector<std::string> GetLocalizationKeys() const override {
        return {TitleKey, DescriptionKey, CloudKey, LocalKey};
    }

protected:
    void Building() override;

private:
    PlayerData::ModuleSet cloud;
    PlayerData::ModuleSet local;
};

} // namespace KMatchThree::Meta
