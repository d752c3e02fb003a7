#pragma once

#include "meta/StoreGood.h"

// A heading of the store list: a good that sells nothing and only shows its name, details and
// icon.
namespace Kovrel::Store {

class StoreTopic final : public StoreGood {};

} // namespace Kovrel::Store
