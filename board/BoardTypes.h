#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace KMatchThree {

// Registers the board's stored and content classes into the game module "Pindlewood", in one
// list whose order is the order discovery gives them. Call once, after the framework's types.
void RegisterBoardTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace KMatchThree
