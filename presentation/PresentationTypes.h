#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace KMatchThree {

// Registers the field presentation's stored classes (the bodies that draw the field) into the
// game module "Pindlewood". Call once, after the level run's types.
void RegisterPresentationTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace KMatchThree
