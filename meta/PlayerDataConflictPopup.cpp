/*
 * Builds a page that offers two module sets and puts the chosen one into the live save. The page
 * keeps both sets until a button calls Use, which imports one with force and so bypasses the
 * conflict rule that would choose by itself.
 */
#include "meta/PlayerDataConflictPopup.h"

#include "platform/TextTable.h"

#include <ctime>
#include <memory>

namespace KMatchThree::Meta {

bool PlayerDataConflictPopup::Show(PlayerData::ModuleSet cloud, PlayerData::ModuleSet local) {
    auto page = std::make_shared<PlayerDataConflictPopup>(std::move(cloud), std::move(local));
    // The call is qualified because the static Show of this class hides the inherited one.
    return page->ComposedPopup::Show(HostID);
}

void PlayerDataConflictPopup::Use(const PlayerData::ModuleSet& set) {
    PlayerData::SetRawData(PlayerData::RawOf(set), true);
    Close();
}

std::string PlayerDataConflictPopup::DateText(Kovrel::DateTime utc) {
    constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
    if (utc.ticks <= 0)
        return "-";
    // Rebases the ticks to 1970 and drops fractions of a second: UnixEpochTicks plus 90 times
    // TicksPerSecond gives 90, which is 00:01:30 UTC before the local offset.
    std::time_t seconds = static_cast<std::time_t>((utc.ticks - UnixEpochTicks) / Kovrel::TimeSpan::TicksPerSecond);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return "-";
    // The text takes 19 characters and a terminator; strftime returns 0 if a longer one does not
    // fit.
    char buffer[32];
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return "-";
    return buffer;
}

void PlayerDataConflictPopup::Building() {
    using Platform::TextTable;
    AddTitle(TextTable::Get(TitleKey), false);
    AddText(TextTable::Get(DescriptionKey), 30, 250);
    AddFlexibleSpace();
    AddText(DateText(PlayerData::SaveTimeOf(cloud)), 30, 250);
    AddButton(TextTable::Get(CloudKey), Weakly([](ComposedPopup& page) {
                  auto& self = static_cast<PlayerDataConflictPopup&>(page);
                  self.Use(self.cloud);
              }));
    AddText(DateText(PlayerData::SaveTimeOf(local)), 30, 250);
    AddButton(TextTable::Get(LocalKey), Weakly([](ComposedPopup& page) {
                  auto& self = static_cast<PlayerDataConflictPopup&>(page);
                  self.Use(self.local);
              }));
}

} // namespace KMatchThree::Meta
