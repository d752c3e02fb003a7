/*
 * Keeps a count per item ID and changes it with arithmetic that stays between 0 and the largest
 * int. Earning and spending both read the present count through GetItemCount, so an unknown item
 * starts from 0.
 */
#include "meta/Inventory.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Kovrel::Store {

int Inventory::GetItemCount(const std::string& itemID) const {
    auto* count = counts.Find(itemID);
    return count ? *count : 0;
}

void Inventory::EarnItems(const std::string& itemID, int count) {
    if (count <= 0)
        return;
    // Added in 64 bits, since two large ints could overflow before the limit is applied.
    std::int64_t sum = static_cast<std::int64_t>(GetItemCount(itemID)) + count;
    counts.Set(itemID, static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max())));
    SetDirty();
}

void Inventory::SpendItems(const std::string& itemID, int count) {
    if (count <= 0)
        return;
    // Having 3 and spending 5 gives -2, which is stored as 0; callers that must refuse such a
    // purchase have to check the count first.
    std::int64_t rest = static_cast<std::int64_t>(GetItemCount(itemID)) - count;
    counts.Set(itemID, static_cast<int>(std::max<std::int64_t>(rest, 0)));
    SetDirty();
}

void Inventory::Serialize(Serialization::Writer& writer) const { writer.Write("counts", counts); }

void Inventory::Deserialize(Serialization::Reader& reader) {
    counts.Clear();
    for (auto& [id, count] : reader.ReadDictionary<int>("counts"))
        if (id)
            counts.Set(*id, count);
}

} // namespace Kovrel::Store
