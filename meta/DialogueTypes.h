#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace Kovrel::Dialogues {

// Registers the stored classes of dialogues (the node, its instructions, the character and
// speech-bubble components) into the game module "Pindlewood".
void RegisterDialogueTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace Kovrel::Dialogues
