/*
 * Saves and restores the parameters of a sound as named values after the asset's own data. No
 * samples are written here, only the numbers and the wave kind that describe the sound.
 */
#include "platform/Sound.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void Sound::Serialize(Kovrel::Serialization::Writer& writer) const {
    Asset::Serialize(writer);
    writer.Write("wave", wave);
    writer.Write("frequency", frequency);
    writer.Write("endFrequency", endFrequency);
    writer.Write("duration", duration);
    writer.Write("attack", attack);
    writer.Write("release", release);
    writer.Write("volume", volume);
}

// Each key must match the one in Serialize; a field added to one method needs its line in the
// other to survive a save and load.
void Sound::Deserialize(Kovrel::Serialization::Reader& reader) {
    Asset::Deserialize(reader);
    reader.Read("wave", wave);
    reader.Read("frequency", frequency);
    reader.Read("endFrequency", endFrequency);
    reader.Read("duration", duration);
    reader.Read("attack", attack);
    reader.Read("release", release);
    reader.Read("volume", volume);
}

} // namespace Platform
