#include "meta/Inventory.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

void Inventory::Serialize(Serialization::Writer& writer) const { writer.Write("counts", counts); }

void Inventory::Deserialize(Serialization::Reader& reader) {
    counts.Clear();
    for (auto& [id, count] : reader.ReadDictionary<int>("counts"))
        if (id)
            counts.Set(*id, count);
}

} // namespace Kovrel::Store
