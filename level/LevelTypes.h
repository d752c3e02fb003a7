#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace KMatchThree {

// Registers the level run's stored and content classes (and the effect content of the field
// presentation) into the game module "Pindlewood". Call once, after the board's types.
void RegisterLevelTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace KMatchThree
