#pragma once

#include "platform/Component.h"
#include "platform/VirtualScrollList.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class TintScheme;
}
namespace KMatchThree::Seasons {
class LevelMap;
}

namespace KMatchThree::Meta {

// The row of one season in a list of season maps: the map's world name as its title, and the
// row painted in the map's accent through a colour scheme of its own, so each row shows its
// season's colour while the UI keeps the main scheme. It sits on the root of the row's body.
class LevelSeasonVirtualizedScrollItem final : public Platform::ComponentOf<LevelSeasonVirtualizedScrollItem> {
public:
    // Paths under the row of its title label and of the season's picture.
    std::string title;
    std::string preview;

    LevelSeasonVirtualizedScrollItem() = default;
    // A copy has the paths, never the scheme.
    LevelSeasonVirtualizedScrollItem(const LevelSeasonVirtualizedScrollItem& other)
        : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), title(other.title),
          preview(other.preview) {}

    // The rows of the maps of "LevelMaps" in storage order, each with a body of `bodyName`.
    static std::vector<std::shared_ptr<Platform::IVirtualScrollItem>> SourceProvider(const std::string& bodyName);

    // Title and accent of a map, and the row repainted with them.
    void UpdateInfo(const Seasons::LevelMap& map);
    // The row's scheme: a copy of the main one, made on first use.
    const std::shared_ptr<Platform::TintScheme>& Scheme();

    // The component's keys, then "title", "preview".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    std::shared_ptr<Platform::TintScheme> scheme;
};

} // namespace KMatchThree::Meta
