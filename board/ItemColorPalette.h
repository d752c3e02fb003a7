#pragma once

#include "board/ItemColorInfo.h"
#include "board/LevelContent.h"
#include "utility/Color.h"

#include <vector>

namespace Platform {
class SceneObject;
}

// The display colours of a level, indexed by colour ID: what a colour looks like, while matching
// only compares colour IDs. A prototype of the storage "LevelContent"; the field clones one for
// each build and keeps it as its content, the gameplay repaints coloured contents with it. It has
// no body of its own.
namespace KMatchThree::Core {

class ItemColorPalette : public LevelContent {
public:
    std::vector<Platform::Color> colors;

    // The colour at the index; opaque white for an index outside the list.
    Platform::Color Get(int colorID) const;

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }

    // The level content keys, then "color": the list of colours.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A stored "color" list replaces the colours.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class ItemColorPaletteExtensions {
public:
    // Repaints the object and its children (inactive ones too) in the palette's colour of the
    // colour's ID, whatever the colour's kind.
    static void Repaint(const Platform::SceneObject& object, const ItemColorPalette& palette,
                        const ItemColorInfo& colorInfo);
};

} // namespace KMatchThree::Core
