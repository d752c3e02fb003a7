/*
 * Maps the design colours of a level to colour IDs and draws random ones from that map. Initialize
 * must run after the palette is set and before Convert or GetRandomColorID is of use, because both
 * read the map it fills. The three kinds of settings differ in how they fill it: straight through,
 * shuffled, or from a listed preset.
 */
#include "board/LevelColorSettings.h"

#include "board/ItemColorInfo.h"
#include "board/ItemColorPalette.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"
#include "utility/ExtensionsIEnumerator.h"
#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

#include <algorithm>

namespace KMatchThree::Core {

namespace {

// Never more than the ten design colours.
constexpr int DesignColors = static_cast<int>(ItemColorInfo::IDs.size());

} // namespace

int LevelColorSettings::Convert(int colorID) const {
    const int* mapped = dictionary.Find(colorID);
    return mapped ? *mapped : -1;
}

int LevelColorSettings::GetRandomColorID(Kovrel::KRandom* random) const {
    std::vector<int> ids;
    // Count can exceed the map: a preset of eight IDs with a palette of six maps six, and the draw
    // is then among those six. Repeated IDs stay repeated in the list, so 2, 2, 5 offers 2 twice.
    int wanted = Count();
    for (auto& [design, id] : dictionary) {
        if (static_cast<int>(ids.size()) >= wanted)
            break;
        ids.push_back(id);
    }
    return Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(ids, random);
}

int LevelColorSettings::PaletteSize() const {
    if (!colorPalette)
        throw Kovrel::NullReferenceError("colorPalette");
    return static_cast<int>(std::min<std::size_t>(colorPalette->colors.size(), DesignColors));
}

void LevelColorSettings::Serialize(Kovrel::Serialization::Writer& writer) const {
    if (colorPalette)
        writer.Write("palette", colorPalette->GetID());
}

void LevelColorSettings::Deserialize(Kovrel::Serialization::Reader& reader) {
    std::optional<std::string> id;
    reader.Read("palette", id);
    // A missing or empty ID keeps the palette already set.
    if (!id || id->empty())
        return;
    auto palettes = LevelContent::storage().GetItems<ItemColorPalette>();
    colorPalette = Kovrel::Extensions::ExtensionsIEnumerator::IDefaultOrFirst(
        palettes, [&](const std::shared_ptr<ItemColorPalette>& palette) { return palette->GetID() == id; });
}

void FixedSizeColorSettings::Initialize() {
    // The reduced number is kept in the member, so Count and a later Serialize report it too: 12
    // wanted with a palette of 7 becomes 7.
    count = std::min(count, PaletteSize());
    // Emptied first, so that initialising again starts from a clean map instead of adding the same
    // keys twice.
    dictionary.Clear();
    for (int i = 0; i < count; ++i)
        dictionary.Add(i, i);
}

void FixedSizeColorSettings::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelColorSettings::Serialize(writer);
    writer.Write("count", count);
}

void FixedSizeColorSettings::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelColorSettings::Deserialize(reader);
    reader.Read("count", count);
}

void RandomColorSettings::Initialize() {
    int colors = PaletteSize();
    count = std::min(count, colors);
    // A visual choice: it differs between runs and advances the global generator.
    auto child = Kovrel::KRandom::main()->NewRandom();
    // The shuffle covers all usable colours, not just the wanted number. With a palette of 6 and a
    // count of 4, six IDs are shuffled and the first four are mapped, so any of the six can turn
    // up.
    std::vector<int> designColors(ItemColorInfo::IDs.begin(), ItemColorInfo::IDs.begin() + colors);
    std::vector<int> shuffled;
    for (int id : Kovrel::Extensions::ExtensionsIEnumerator::Shuffle(designColors, child))
        shuffled.push_back(id);
    dictionary.Clear();
    for (int i = 0; i < count; ++i)
        dictionary.Add(i, shuffled[static_cast<std::size_t>(i)]);
}

void PresetColorSettings::Initialize() {
    // The list length is a bound of its own here, which keeps the index below inside colorIDs.
    int used = std::min({Count(), PaletteSize(), static_cast<int>(colorIDs.size())});
    dictionary.Clear();
    for (int i = 0; i < used; ++i)
        dictionary.Add(i, colorIDs[static_cast<std::size_t>(i)]);
}

void PresetColorSettings::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelColorSettings::Serialize(writer);
    writer.Write("IDs", colorIDs);
}

void PresetColorSettings::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelColorSettings::Deserialize(reader);
    if (!reader.FindEntry("IDs"))
        return;
    // Without this, the default IDs 0 to 3 would stay in front of the stored ones.
    colorIDs.clear();
    for (int id : reader.ReadCollection<int>("IDs"))
        colorIDs.push_back(id);
}

} // namespace KMatchThree::Core
