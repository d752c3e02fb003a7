/*
 * Enters the dialogue classes into the type catalog, each with its bases and its full name, under
 * one module. The catalog belongs to the caller and is only added to here. Each instruction base
 * is entered before the classes derived from it, and a new kind of instruction needs a line of its
 * own beside them.
 */
#include "meta/DialogueTypes.h"

#include "board/ILocalizedLevelScriptNode.h"
#include "level/ActionNode.h"
#include "meta/Character.h"
#include "meta/DialogueInstruction.h"
#include "meta/DialogueNode.h"
#include "meta/SpeachBubble.h"
#include "platform/Component.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace Kovrel::Dialogues {

void RegisterDialogueTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using Kovrel::Serialization::ISerializable;
    auto& game = catalog.AddModule("Pindlewood");

    // Entered under both bases, matching its declaration, since it is an action node and also a
    // source of localization keys.
    catalog.Register<DialogueNode, KMatchThree::Core::ActionNode, KMatchThree::Core::ILocalizedLevelScriptNode>(
        game, "Kovrel.Dialogues.DialogueNode");
    // Marked abstract because Logic is pure virtual, so no object of this class can be made.
    catalog.Register<Instruction, ISerializable>(game, "Kovrel.Dialogues.Instruction").Abstract();
    catalog.Register<TapToContinueInstruction, Instruction>(game, "Kovrel.Dialogues.TapToContinueInstruction");
    catalog.Register<HideBubbleInstruction, Instruction>(game, "Kovrel.Dialogues.HideBubbleInstruction");
    catalog.Register<ClearInstruction, Instruction>(game, "Kovrel.Dialogues.ClearInstruction");
    // Also abstract: it adds the side but leaves Logic to its subclasses.
    catalog.Register<CharacterInstruction, Instruction>(game, "Kovrel.Dialogues.CharacterInstruction").Abstract();
    catalog.Register<CharacterShowInstruction, CharacterInstruction>(game, "Kovrel.Dialogues.CharacterShowInstruction");
    catalog.Register<CharacterHideInstruction, CharacterInstruction>(game, "Kovrel.Dialogues.CharacterHideInstruction");
    catalog.Register<SayInstruction, CharacterInstruction>(game, "Kovrel.Dialogues.SayInstruction");
    // The two scene pieces are entered as components; their common base DialoguePuppet has no
    // entry here.
    catalog.Register<Character, Platform::Component>(game, "Kovrel.Dialogues.Character");
    catalog.Register<SpeachBubble, Platform::Component>(game, "Kovrel.Dialogues.SpeachBubble");
}

} // namespace Kovrel::Dialogues
