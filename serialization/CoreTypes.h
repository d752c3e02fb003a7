#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace Kovrel::Serialization {

// The name of the core module in the type catalogue.
inline constexpr const char* CoreModuleName = "kovrel.core";

// Registers the core module's own types (the stored-class contract and the core's records).
void RegisterCoreTypes(Utilities::TypeCatalog& catalog);

} // namespace Kovrel::Serialization
