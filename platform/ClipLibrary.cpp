/*
 * Looks clips up through FindNamed and hands them out as shared pointers, so a caller can keep one
 * after the list changes; loading replaces the whole list, but only when a "clips" entry exists.
 */
#include "platform/ClipLibrary.h"

#include "platform/NamedItems.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

std::shared_ptr<Clip> ClipLibrary::Find(const std::string& clipName) const {
    return FindNamed(clips, clipName);
}

void ClipLibrary::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("clips", clips);
}

void ClipLibrary::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    if (reader.FindEntry("clips"))
        clips = reader.ReadCollection<std::shared_ptr<Clip>>("clips").ToList();
}

} // namespace Platform
