#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

// The stored classes of the store (catalogue, goods, packs, list, offers) and of the purchase
// integration, in their registration order; and the binding of the store's purchase packs to
// their products before the purchase service starts. Called once by the meta layer's
// registration.
namespace KMatchThree {

void RegisterStoreTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace KMatchThree
