/*
 * Saves and restores a push's radius and force; both methods must use the same keys, or stored
 * values would not be found again.
 */
#include "board/ExplosionParameters.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void ExplosionParameters::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("radius", radius);
    writer.Write("force", force);
}

void ExplosionParameters::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("radius", radius);
    reader.Read("force", force);
}

} // namespace KMatchThree::Core
