#pragma once

#include "platform/GridArea.h"
#include "serialization/ISerializable.h"
#include "utility/GridPoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The field layout record of a level: the field size, the gameplay and chip-physics prototypes,
// the seed of every draw that decides play, the slot layers, the slot descriptions and the field
// extensions. The level script's build node stores it; every field is built from a clone of it
// (made through the text form), so play never changes the stored record.
namespace KMatchThree::Core {

class ContentInfo;
class SlotInfo;
class SlotLayerBase;

class Level final : public Kovrel::Serialization::ISerializable {
public:
    // Declared limits of a side; a stored size within minSize .. maxStoredSize is used as it is.
    static constexpr int minSize = 1;
    static constexpr int defaultSize = 6;
    static constexpr int maxSize = 12;
    // The largest side a stored level may have. A smaller or larger stored size (a negative one
    // would lose every slot on the next save, a huge one every frame's time) refuses the level.
    static constexpr int maxStoredSize = 1024;

    Platform::GridPoint size{defaultSize, defaultSize};
    // ID of the gameplay prototype in the content storage.
    std::string gamePlay;
    // ID of the chip-physics prototype in the content storage.
    std::string physic;
    // 0: the field build draws a seed.
    std::int64_t randomSeed = 0;
    std::vector<std::shared_ptr<SlotLayerBase>> layers;
    std::vector<std::shared_ptr<SlotInfo>> slots;
    std::vector<std::shared_ptr<ContentInfo>> extensions;

    int width() const { return size.x; }
    void SetWidth(int value) { size.x = value; }
    int height() const { return size.y; }
    void SetHeight(int value) { size.y = value; }
    // The coordinates x in 0 .. width - 1 and y in 0 .. height - 1.
    Platform::GridArea Area() const { return Platform::GridArea(Platform::GridPoint(0, 0), size); }

    // "size", "gamePlay", "physic", "seed", "layers", "slots" (only those inside the area, the
    // first of each coordinate), "extensions".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // The layers are read last and resolved against the slot descriptions just read. A stored
    // size outside minSize .. maxStoredSize fails the read (an out-of-range error, which the
    // reader logs) before the lists are read.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
