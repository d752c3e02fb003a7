#pragma once

#include "platform/TaggedBehaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class VirtualScrollList;
}

// The store's scrolling list: every good of the catalogue in its `group` (every good when the
// group is empty, headings included), by `order` with equal orders in catalogue order, shown by
// the scroll list on the same object. It fills itself when it is registered.
namespace Kovrel::Store {

class StoreGood;
class StorePack;

class StoreList final : public Platform::ComponentOf<StoreList, Platform::TaggedBehaviour> {
public:
    std::string group;

    // Sets the goods on the scroll list and lays it out.
    void Initialize();
    // The goods of a group in list order.
    static std::vector<std::shared_ptr<StoreGood>> GoodsOf(const std::string& group);
    // The first catalogue pack with a count of the item among its contents; none.
    static std::shared_ptr<StorePack> FindPackSelling(const std::string& itemID);
    // Scrolls the list so that the good stands in the middle; false when it is not listed.
    bool CenterOn(const StoreGood& good);

    std::shared_ptr<Platform::VirtualScrollList> ScrollList() const;

    // The tagged behaviour's keys, then "group".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

protected:
    void OnRegister() override { Initialize(); }
};

} // namespace Kovrel::Store
