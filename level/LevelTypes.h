#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace KMatchThree {

// Registers the level run's stored and content classes into the game module "Pindlewood" and
// installs the level run's services that the board calls. Call once, after the board's types.
void RegisterLevelTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace KMatchThree
