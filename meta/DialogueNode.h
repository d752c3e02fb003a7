#pragma once

#include "board/ILocalizedLevelScriptNode.h"
#include "level/ActionNode.h"

#include <memory>
#include <string>
#include <vector>

// One step of a level's story scene. Triggered with the field, it waits until the gameplay waits
// for the player's move, takes the level's dialogue (making it when there is none, which blends
// the field areas to their message layout), waits for the dialogue's running act to end, and runs
// all its instructions side by side as one act. Then the dialogue leaves when nobody stands on
// screen, and "Output" is pushed with [field]. Instructions meant to follow one another belong to
// successive nodes. A node without instructions pushes at once.
namespace Kovrel::Dialogues {

class Dialogue;
class Instruction;

class DialogueNode final : public KMatchThree::Core::ActionNode,
                           public KMatchThree::Core::ILocalizedLevelScriptNode {
public:
    std::vector<std::shared_ptr<Instruction>> instructions;

    std::string GetIconName() const override { return "Speech"; }
    Kovrel::Routine Logic(const Platform::PortValues& args) override;
    // Every instruction's keys in order, made full with the level's path.
    std::vector<std::string> GetLocalizationKeys(const KMatchThree::Core::LevelScriptBase& level) const override;

    // The node's keys, then "instructions"; reading replaces the list with the instructions that
    // read cleanly.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<DialogueNode> self, std::weak_ptr<KMatchThree::Field> fieldRef);
    // The dialogue of the context; a new one added to the space when there is none or it is dead.
    std::shared_ptr<Dialogue> TakeDialogue() const;
};

} // namespace Kovrel::Dialogues
