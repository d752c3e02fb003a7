#pragma once

#include "serialization/ISerializable.h"

#include <memory>
#include <string>
#include <vector>

// The level catalogue: the headers of every ordered level, read at start-up and grouped into
// worlds. Its scripts are previews that complete themselves from their level files.
namespace KMatchThree::Core {

class LevelScriptOrdered;

class LevelScriptOrderedPreviews final : public Kovrel::Serialization::ISerializable {
public:
    // The catalogue's file in the folder "LevelScriptOrdered".
    inline static const std::string fileName = "LevelsPreview.ks";

    std::vector<std::shared_ptr<LevelScriptOrdered>> scripts;

    // "scripts", each written in preload mode (header only).
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // "scripts"; every script read is marked as a preview.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
