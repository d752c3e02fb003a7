/*
 * Holds a level's falling and bounce values and tests whether a slot can receive a falling chip.
 * Saving and loading use the same key order, with "bouncing" ahead of the bounce keys because it
 * decides whether they are handled at all.
 */
#include "board/ChipPhysic.h"

#include "board/Chip.h"
#include "board/ExplosionParameters.h"
#include "board/Slot.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

// The push settings exist from the start, so they are not null when loading skips them.
ChipPhysic::ChipPhysic() : landBouncing(std::make_shared<ExplosionParameters>()) {}

bool ChipPhysic::IsAvailableForFalling(const std::shared_ptr<Slot>& slot) {
    return slot && slot->IsAlive() && !slot->HasBaseContent<Chip>() && !slot->HasBaseContent<Block>();
}

const Kovrel::Utilities::TypeInfo& ChipPhysic::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<ChipPhysic>();
}

void ChipPhysic::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    writer.Write("acceleration", acceleration);
    writer.Write("speedMax", speedMax);
    writer.Write("speedInitial", speedInitial);
    writer.Write("bouncing", bouncing);
    // Bounce values set while bouncing is off are not stored.
    if (!bouncing)
        return;
    writer.Write("impulsMin", impulsMin);
    writer.Write("impulsMax", impulsMax);
    writer.Write("landBouncing", landBouncing);
}

void ChipPhysic::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    reader.Read("acceleration", acceleration);
    reader.Read("speedMax", speedMax);
    reader.Read("speedInitial", speedInitial);
    reader.Read("bouncing", bouncing);
    // The bounce values keep what they held before; a new physic stays at impulses 0.5 and 6.
    if (!bouncing)
        return;
    reader.Read("impulsMin", impulsMin);
    reader.Read("impulsMax", impulsMax);
    reader.Read("landBouncing", landBouncing);
}

} // namespace KMatchThree::Core
