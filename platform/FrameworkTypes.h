#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace Platform {

// The module of the type catalogue that holds the framework's stored classes.
inline constexpr const char* FrameworkModuleName = "Kovrel.Framework";

// Registers the framework's stored classes (scene objects and their components, assets, clips,
// shapes, node graphs) into the module "Kovrel.Framework", so that body templates, storages and
// level scripts can name them. Call once, after the core's types.
void RegisterFrameworkTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace Platform
