/*
 * Connects the catalogue with the scroll list on the same object. Initialize takes the group's
 * goods from GoodsOf and hands them over as scroll items; CenterOn later searches those items for
 * one good. Both look the scroll list up anew and do nothing when there is none. FindPackSelling
 * needs no list and reads the catalogue alone.
 */
#include "meta/StoreList.h"

#include "meta/StoreGood.h"
#include "meta/StorePack.h"
#include "meta/StorePackItemCount.h"
#include "platform/SceneObject.h"
#include "platform/VirtualScrollList.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Kovrel::Store {

std::vector<std::shared_ptr<StoreGood>> StoreList::GoodsOf(const std::string& group) {
    // A copy, so the filter and the sort leave the catalogue's own order alone.
    auto goods = StoreItem::storage().GetItems<StoreGood>();
    if (!group.empty())
        std::erase_if(goods, [&group](const auto& good) { return good->group != group; });
    // Orders 5, 1, 5 for goods A, B, C give B, A, C.
    std::stable_sort(goods.begin(), goods.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    return goods;
}

std::shared_ptr<StorePack> StoreList::FindPackSelling(const std::string& itemID) {
    for (auto& pack : StoreItem::storage().GetItems<StorePack>())
        for (auto& item : pack->items)
            if (auto count = std::dynamic_pointer_cast<StorePackItemCount>(item); count && count->itemID == itemID)
                return pack;
    return nullptr;
}

std::shared_ptr<Platform::VirtualScrollList> StoreList::ScrollList() const {
    auto owner = Owner();
    return owner ? owner->GetComponent<Platform::VirtualScrollList>() : nullptr;
}

void StoreList::Initialize() {
    auto list = ScrollList();
    if (!list)
        return;
    std::vector<std::shared_ptr<Platform::IVirtualScrollItem>> items;
    for (auto& good : GoodsOf(group))
        items.push_back(good);
    list->SetItems(std::move(items));
    list->Initialize();
}

bool StoreList::CenterOn(const StoreGood& good) {
    auto list = ScrollList();
    if (!list)
        return false;
    auto& items = list->Items();
    // Compares addresses, not IDs, so the good must be the very object that Initialize listed; an
    // equal copy would not be found.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == &good) {
            list->CenterOn(i);
            return true;
        }
    return false;
}

void StoreList::Serialize(Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("group", group);
}

void StoreList::Deserialize(Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("group", group);
}

} // namespace Kovrel::Store
