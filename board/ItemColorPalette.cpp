/*
 * Looks up display colours by ID, stores the list and tints scene objects with it. Repaint goes
 * through Get, so an ID outside the list tints white instead of failing.
 */
#include "board/ItemColorPalette.h"

#include "platform/TintRepaint.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

Platform::Color ItemColorPalette::Get(int colorID) const {
    // With six colours, ID 5 gives the last one, while 6 and -1 give white.
    if (colorID < 0 || static_cast<std::size_t>(colorID) >= colors.size())
        return Platform::Color::White();
    return colors[static_cast<std::size_t>(colorID)];
}

const Kovrel::Utilities::TypeInfo& ItemColorPalette::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<ItemColorPalette>();
}

void ItemColorPalette::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    writer.Write("color", colors);
}

void ItemColorPalette::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    // Without a stored list the present colours stay; an empty stored list empties the palette.
    if (!reader.FindEntry("color"))
        return;
    colors.clear();
    for (auto& color : reader.ReadCollection<Platform::Color>("color"))
        colors.push_back(color);
}

void ItemColorPaletteExtensions::Repaint(const Platform::SceneObject& object, const ItemColorPalette& palette,
                                         const ItemColorInfo& colorInfo) {
    // The None and Universal constants carry ID 0, so they take the first colour.
    Platform::TintRepaint::Tint(object, palette.Get(colorInfo.ID));
}

} // namespace KMatchThree::Core
