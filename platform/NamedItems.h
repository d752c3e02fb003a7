#pragma once

#include <memory>
#include <string>
#include <vector>

// The lookup by name that a body's clip and sound libraries share: items listed on the template,
// each carrying a `name`.
namespace Platform {

// The first item of the name, or none (also for the empty name, which no item answers to).
template <class T>
std::shared_ptr<T> FindNamed(const std::vector<std::shared_ptr<T>>& items, const std::string& name) {
    if (name.empty())
        return nullptr;
    for (auto& item : items)
        if (item && item->name == name)
            return item;
    return nullptr;
}

} // namespace Platform
