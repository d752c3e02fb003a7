/*
 * Looks sounds up by name through a shared helper and stores the list under one key after the base
 * component's own keys.
 */
#include "platform/SoundLibrary.h"

#include "platform/NamedItems.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

std::shared_ptr<Sound> SoundLibrary::Find(const std::string& soundName) const {
    return FindNamed(sounds, soundName);
}

void SoundLibrary::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("sounds", sounds);
}

void SoundLibrary::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    // Data without the entry leaves the current list untouched.
    if (reader.FindEntry("sounds"))
        sounds = reader.ReadCollection<std::shared_ptr<Sound>>("sounds").ToList();
}

} // namespace Platform
