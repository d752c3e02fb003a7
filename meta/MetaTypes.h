#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace KMatchThree {

// Registers the meta game's stored classes into the game module "Pindlewood".
void RegisterMetaTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace KMatchThree
