#pragma once

#include "platform/PrototypeStorage.h"
#include "platform/StorageElement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// An entry of the store catalogue: everything the store knows (currencies, goods, packs) is one,
// read once at launch from the data catalogue's enciphered storage "Store" and kept, in file
// order, for the whole run. The catalogue never changes while the game runs. Main thread only.
namespace Kovrel::Store {

class StoreItem : public Platform::IStorageElement, public std::enable_shared_from_this<StoreItem> {
public:
    inline static const std::string StorageName = "Store";

    // Empty for an item without an ID, which no lookup by ID finds.
    std::string ID;
    Platform::StorageMarks storageElementFlags = Platform::StorageMarks::None;

    // Run once per run by the launch step; nothing here.
    virtual void Initialize() {}

    std::optional<std::string> GetID() const override;
    Platform::StorageMarks GetStorageMarks() const override { return storageElementFlags; }

    // "ID", then "storageElementFlags" (its integer). A missing key leaves the default.
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

    // The catalogue, deciphered with the catalogue's key.
    static Platform::PrototypeStorage<StoreItem>& storage();
    // The launch step (order 0): once per run, Initialize of every item in catalogue order.
    static void InitializeOnLoad();
    // The items that list localization keys, for the localization tools.
    static std::vector<std::shared_ptr<StoreItem>> GetKeys();

protected:
    StoreItem() = default;
};

} // namespace Kovrel::Store
