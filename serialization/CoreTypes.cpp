/*
 * Enters the core module's attribute records and the serialization interface in the type
 * catalogue.
 */
#include "serialization/CoreTypes.h"

#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace Kovrel::Serialization {

void RegisterCoreTypes(Utilities::TypeCatalog& catalog) {
    auto& core = catalog.AddModule(CoreModuleName);
    // Bases are registered before the types that name them: Attribute, then SerializeShort, then
    // SerializeAs.
    catalog.Register<Utilities::Attribute>(core, "Kovrel.Utilities.Attribute").Abstract();
    catalog.Register<SerializeShort, Utilities::Attribute>(core, "Kovrel.Serialization.SerializeShort");
    catalog.Register<SerializeAs, SerializeShort>(core, "Kovrel.Serialization.SerializeAs");
    catalog.Register<ISerializable>(core, "Kovrel.Serialization.ISerializable").Interface();
}

} // namespace Kovrel::Serialization
