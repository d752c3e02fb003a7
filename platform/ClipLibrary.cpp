#include "platform/ClipLibrary.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

std::shared_ptr<Clip> ClipLibrary::Find(const std::string& clipName) const {
    if (clipName.empty())
        return nullptr;
    for (auto& clip : clips)
        if (clip && clip->name == clipName)
            return clip;
    return nullptr;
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
