/*
 * Turns the stored season maps into rows of a virtualized list and paints each row from its map.
 * SourceProvider wraps every non-null map in a SeasonRow, which keeps the map and the name of the
 * body to use. When the row is handed a body, it looks for the row component inside and passes the
 * map to UpdateInfo. That writes the title, then fills the row's own colour scheme from the map
 * and repaints the row's object with it.
 */
#include "meta/LevelSeasonVirtualizedScrollItem.h"

#include "meta/LevelMap.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TintScheme.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Meta {

namespace {

// One map of the list: fills the row body it is given.
class SeasonRow final : public Platform::IVirtualScrollItem {
public:
    SeasonRow(std::shared_ptr<Seasons::LevelMap> map, std::string bodyName)
        : map(std::move(map)), bodyName(std::move(bodyName)) {}

    std::string GetBodyPrefabName() const override { return bodyName; }
    void SetupBody(Platform::SceneObject& body) override {
        if (auto row = body.GetComponentInChildren<LevelSeasonVirtualizedScrollItem>(true))
            row->UpdateInfo(*map);
    }

private:
    std::shared_ptr<Seasons::LevelMap> map;
    std::string bodyName;
};

} // namespace

std::vector<std::shared_ptr<Platform::IVirtualScrollItem>>
LevelSeasonVirtualizedScrollItem::SourceProvider(const std::string& bodyName) {
    std::vector<std::shared_ptr<Platform::IVirtualScrollItem>> rows;
    for (auto& map : Seasons::LevelMap::storage().GetItems())
        if (map)
            rows.push_back(std::make_shared<SeasonRow>(map, bodyName));
    return rows;
}

const std::shared_ptr<Platform::TintScheme>& LevelSeasonVirtualizedScrollItem::Scheme() {
    // UpdateInfo writes the map's colours into this scheme, so it has to be a separate object from
    // the main one. Without a main scheme a default one takes its place.
    if (!scheme) {
        auto& main = Platform::TintScheme::Main();
        scheme = main ? Kovrel::Serialization::ISerializableExtensions::Clone(main) : std::make_shared<Platform::TintScheme>();
    }
    return scheme;
}

void LevelSeasonVirtualizedScrollItem::UpdateInfo(const Seasons::LevelMap& map) {
    auto owner = Owner();
    if (!owner)
        return;
    // An empty path means the label sits on the row's own object. If no label is found the title
    // is skipped, but the row is still painted.
    if (auto found = title.empty() ? owner : owner->Find(title))
        if (auto label = found->GetComponent<Platform::TextLabel>())
            label->SetText(map.worldName);
    // Scheme() has to run first: it creates the scheme that the next line uses directly.
    map.FillColorScheme(*Scheme());
    scheme->Repaint(*owner);
}

void LevelSeasonVirtualizedScrollItem::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("title", title);
    writer.Write("preview", preview);
}

void LevelSeasonVirtualizedScrollItem::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("title", title);
    reader.Read("preview", preview);
}

} // namespace KMatchThree::Meta
