/*
 * Works out how many units a bonus gets by asking the limitations placed in the same space, and
 * stores the bonus's feedback.
 */
#include "level/CompleteBonus.h"

#include "level/LevelLimitation.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

int CompleteBonus::GetBonusUnits(int max) const {
    auto placed = Space();
    if (!placed)
        return 0;
    int units = 0;
    // The largest answer is taken, not the sum: limitations giving 5 and 3 units make 5. With none
    // the result stays 0, and a negative answer cannot lower it.
    for (auto& limitation : placed->Context()->GetMembers<LevelLimitation>())
        units = std::max(units, limitation->GetUnits(max));
    return units;
}

const Kovrel::Utilities::TypeInfo& CompleteBonus::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<CompleteBonus>();
}

void CompleteBonus::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    writer.Write("feedback", feedback);
}

void CompleteBonus::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    reader.Read("feedback", feedback);
}

} // namespace KMatchThree::Core
