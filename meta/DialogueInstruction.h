#pragma once

#include "meta/Dialogue.h"
#include "serialization/ISerializable.h"
#include "utility/Routine.h"

#include <memory>
#include <string>
#include <vector>

// The steps of a story scene that a dialogue node runs, stored with the node in the level file:
// show or hide a character, say a line, hide the bubble, clear the scene, wait for a tap. The
// instructions of one node run side by side; each is a routine on the dialogue.
namespace Kovrel::Dialogues {

class Instruction : public virtual Kovrel::Serialization::ISerializable {
public:
    virtual Kovrel::Routine Logic(std::shared_ptr<Dialogue> dialogue) = 0;
    // The level editor's one-line summary, also the instruction's text form.
    virtual std::string GetShortDetails() const = 0;
    // The text keys the instruction shows, short (without the level's path).
    virtual std::vector<std::string> GetLocalizationKeys() const { return {}; }
};

class TapToContinueInstruction final : public Instruction {
public:
    Kovrel::Routine Logic(std::shared_ptr<Dialogue> dialogue) override { return dialogue->TapToContinue(); }
    std::string GetShortDetails() const override { return "Tap To Continue"; }
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

class HideBubbleInstruction final : public Instruction {
public:
    Kovrel::Routine Logic(std::shared_ptr<Dialogue> dialogue) override { return dialogue->HideBubble(); }
    std::string GetShortDetails() const override { return "Hide Bubble"; }
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

// Hides the bubble, then every character at once.
class ClearInstruction final : public Instruction {
public:
    Kovrel::Routine Logic(std::shared_ptr<Dialogue> dialogue) override;
    std::string GetShortDetails() const override { return "Clear"; }
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

// An instruction about one side of the screen; stores "side" as its number.
class CharacterInstruction : public Instruction {
public:
    Dialogue::Side side = Dialogue::Side::Left;

    std::string GetShortDetails() const override { return Dialogue::SideName(side); }
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class CharacterShowInstruction final : public CharacterInstruction {
public:
    // The character template.
    std::string characterName;

    Kovrel::Routine Logic(std::shared_ptr<Dialogue> dialogue) override {
        return dialogue->Show(side, characterName);
    }
    std::string GetShortDetails() const override;
    // "side", "characterName".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class CharacterHideInstruction final : public CharacterInstruction {
public:
    Kovrel::Routine Logic(std::shared_ptr<Dialogue> dialogue) override { return dialogue->Hide(side); }
    std::string GetShortDetails() const override { return "Hide (" + Dialogue::SideName(side) + ")"; }
};

// A line for the character of a side: its own text, or the level's text of a key.
class SayInstruction final : public CharacterInstruction {
public:
    // Summaries cut the line after this many characters.
    static constexpr std::size_t SummaryLength = 12;

    std::string text;
    bool localized = false;
    // The key within the level's texts ("intro" reads "Levels/{path}/intro").
    std::string localizationKey;

    Kovrel::Routine Logic(std::shared_ptr<Dialogue> dialogue) override;
    std::string GetShortDetails() const override;
    std::vector<std::string> GetLocalizationKeys() const override;
    // The text the line shows in the dialogue's level.
    std::string Text(const Dialogue& dialogue) const;

    // "side", "localized", then "localizationKey" when localized, else "text"; reading takes only
    // the entry that "localized" selects.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Kovrel::Dialogues
