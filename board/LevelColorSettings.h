#pragma once

#include "serialization/ISerializable.h"
#include "utility/IDefault.h"
#include "utility/OrderedMap.h"

#include <memory>
#include <vector>

namespace Kovrel {
class KRandom;
}

// A level is designed with the design colours 0..9; its colour settings decide how many colours
// it uses and which colour ID (palette entry) each design colour becomes. Settings are read from
// the level file uninitialised; the field clones them, gives them a palette, and Initialize fills
// the map, which then stays as it is for the life of the field.
namespace KMatchThree::Core {

class ItemColorPalette;

class LevelColorSettings : public Kovrel::Serialization::ISerializable {
public:
    // When none is set, the field gives the settings the default palette.
    std::shared_ptr<ItemColorPalette> colorPalette;
    // Design colour -> colour ID, in design-colour order; filled by Initialize.
    Kovrel::OrderedMap<int, int> dictionary;

    // The number of colours the level asks for.
    virtual int Count() const = 0;
    // Fills the map from the palette, which must be set before.
    virtual void Initialize() = 0;

    // The colour ID of the design colour; -1 when it is not mapped.
    int Convert(int colorID) const;
    // One of the first Count colour IDs of the map, drawn unkeyed from the generator (the global
    // one when none is given); 0 when there are none.
    int GetRandomColorID(Kovrel::KRandom* random = nullptr) const;

    // "palette": the palette's content ID, only when there is a palette.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A "palette" that is not empty looks the palette up among the palettes of the content
    // storage; an ID that none has leaves the settings without a palette.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // The number of palette colours; the palette must be set.
    int PaletteSize() const;
};

// The first `count` colours of the palette, in palette order.
class FixedSizeColorSettings : public LevelColorSettings {
public:
    int count = 4;

    int Count() const override { return count; }
    // `count` becomes the smallest of itself, the palette size and 10; design colour i -> i.
    void Initialize() override;

    // The base keys, then "count".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// `count` palette colours picked anew in every run: the palette's first colours (at most ten)
// are shuffled with a child of the global generator so that every colour leaves its place, and
// the design colours take the first `count` of them. The default colour settings.
class RandomColorSettings final : public FixedSizeColorSettings, public Kovrel::Utilities::IDefault {
public:
    // Not stored.
    bool isDefault = true;

    bool IsDefault() const override { return isDefault; }
    void Initialize() override;
};

// Colour IDs listed by the level: design colour i -> colorIDs[i]. IDs may repeat and may lie
// outside the palette (such a colour shows white).
class PresetColorSettings final : public LevelColorSettings {
public:
    std::vector<int> colorIDs{0, 1, 2, 3};

    int Count() const override { return static_cast<int>(colorIDs.size()); }
    // As many design colours as Count, the palette size and 10 allow; nothing is stored back.
    void Initialize() override;

    // The base keys, then "IDs".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // A stored "IDs" list replaces the colour IDs.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
