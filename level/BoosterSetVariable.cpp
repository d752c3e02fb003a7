/*
 * Saves and loads a shared list of booster IDs, which may be null as well as empty.
 */
#include "level/BoosterSetVariable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void BoosterSetVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    if (IDs)
        writer.Write("set", *IDs);
    else
        writer.Write("set", IDs);
}

void BoosterSetVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    // Without the key the current IDs stay, while a stored empty list clears them.
    if (!reader.FindEntry("set"))
        return;
    if (!IDs)
        IDs = std::make_shared<std::vector<std::string>>();
    IDs->clear();
    for (auto& id : reader.ReadCollection<std::string>("set"))
        IDs->push_back(id);
}

} // namespace KMatchThree::Core
