#pragma once

#include "platform/Component.h"
#include "platform/Sound.h"

#include <memory>
#include <string>
#include <vector>

// The sounds of a body by name, set on the template. The sound player of the body plays from it.
namespace Platform {

class SoundLibrary final : public ComponentOf<SoundLibrary> {
public:
    std::vector<std::shared_ptr<Sound>> sounds;

    // The first sound of the name, or none (also for the empty name).
    std::shared_ptr<Sound> Find(const std::string& soundName) const;
    bool Has(const std::string& soundName) const { return Find(soundName) != nullptr; }

    // The component's keys, then "sounds".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
