#pragma once

#include "platform/Clip.h"
#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

// The clips of a body by name, set on the template. The clip player of the body plays from it;
// copies of the body share the clips.
namespace Platform {

class ClipLibrary final : public ComponentOf<ClipLibrary> {
public:
    std::vector<std::shared_ptr<Clip>> clips;

    // The first clip of the name, or none (also for the empty name).
    std::shared_ptr<Clip> Find(const std::string& clipName) const;
    bool Has(const std::string& clipName) const { return Find(clipName) != nullptr; }

    // The component's keys, then "clips".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
