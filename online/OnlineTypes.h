#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

// The stored classes of the online layer: the idle service integrations, their login modules
// and the debug analytics sink.
void RegisterOnlineTypes(Kovrel::Utilities::TypeCatalog& catalog);
