#pragma once

#include "utility/Object.h"

namespace Kovrel::Utilities {

// Marks the one element of a list that stands in when nothing more specific is asked for (the
// default slot layer of a level, the default colour settings). Lookups such as
// ExtensionsIEnumerator::IDefaultOrFirst prefer it over the first element.
class IDefault : public virtual Object {
public:
    virtual bool IsDefault() const = 0;
};

} // namespace Kovrel::Utilities
