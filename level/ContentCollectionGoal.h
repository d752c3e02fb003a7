#pragma once

#include "level/CollectionGoal.h"

#include <optional>
#include <string>

namespace Platform {
class Sprite;
}

// Collects contents of one content ID. The design's ContentIDVariable names it; without an ID the
// first destroyable slot content of the content storage is taken. The icon is that content's
// small icon.
namespace KMatchThree::Core {

class ContentCollectionGoal : public CollectionGoal {
public:
    // Stored under "contentID".
    std::optional<std::string> contentID;
    std::shared_ptr<Platform::Sprite> icon;

    bool IsUnique() const override { return false; }
    bool ContentFilter(const std::shared_ptr<SlotContent>& content) const override;
    std::shared_ptr<Platform::Sprite> GetIcon() const override { return icon; }

    // The collection kinds, then ContentIDVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // A ContentIDVariable sets the ID and the icon; other kinds go to the collection goal.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;

    // The collection keys, then "contentID".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
