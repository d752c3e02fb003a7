/*
 * Ties each virus to its field's shared VirusReaction: joining the field fetches it, and a
 * destruction reports back through its hit flag.
 */
#include "board/Virus.h"

#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/Reactions.h"
#include "board/VirusReaction.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

Virus::Virus() : eating(std::make_shared<ExplosionParameters>()) {}

void Virus::OnAddToSpace(Platform::PlaySpace& space) {
    BlockChip::OnAddToSpace(space);
    if (auto owner = field()) reaction = Reactions::Get(*owner)->Emit<VirusReaction>();
}

Kovrel::Routine Virus::Destroying() {
    // This method is no coroutine itself, so the flag is set at the call, before the returned
    // routine takes a step.
    if (reaction) reaction->hit = true;
    return BlockChip::Destroying();
}

void Virus::Serialize(Kovrel::Serialization::Writer& writer) const {
    BlockChip::Serialize(writer);
    writer.Write("eating", eating);
}

void Virus::Deserialize(Kovrel::Serialization::Reader& reader) {
    BlockChip::Deserialize(reader);
    reader.Read("eating", eating);
}

} // namespace KMatchThree::Core
